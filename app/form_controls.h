#pragma once

#include <QString>

#include "plan/numeric.h"

class QLabel;
class QLineEdit;
class QSlider;
class QWidget;

namespace kestrune {

struct SliderSettings {
    int minimum;
    int maximum;
    int smallStep;
    int largeStep;
    int tickEvery;
    int start;
};

// A length in twips (1440 to the inch) as pixels at the widget's resolution.
int twipsFor(const QWidget* widget, int twips);

// A horizontal slider with its steps and ticks below, named `name`.
QSlider* makeSlider(QWidget* parent, const QString& name, const SliderSettings& settings);

// A read-only box named `name` that shows the slider's value while it moves.
QLineEdit* makeFollowingBox(QWidget* parent, const QString& name, QSlider* slider);

// A box named `name` that takes only digits, at most `maxLength` of them.
QLineEdit* makeDigitBox(QWidget* parent, const QString& name, int maxLength);

// A number box's text as an Integer or a Single; an emptied box reads as 0.
Integer boxInteger(const QLineEdit* box);
Single boxSingle(const QLineEdit* box);

// A label named `name`.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text);

}  // namespace kestrune
