#pragma once

#include <QString>

#include "plan/numeric.h"

class QAbstractButton;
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

// Ties `label` to the control beside it: a screen reader names the control by
// the label's text and finds the label from it.
void tieLabel(QLabel* label, QWidget* control);
// The same for a slider and the box that shows its value: the label names
// both and is tied to the slider, which the keyboard reaches.
void tieLabel(QLabel* label, QSlider* slider, QLineEdit* box);
// A label named `name` that is tied to `control` (or to a slider and its box).
QLabel* makeLabelFor(QWidget* control, const QString& name, const QString& text);
QLabel* makeLabelFor(QSlider* slider, QLineEdit* box, const QString& name, const QString& text);
// Names a button that a window shows more than once after the part it belongs
// to, "Dust pockets: Add", so that a screen reader tells the two apart; the
// caption on the screen stays as it is.
void nameWithin(QAbstractButton* button, const QString& part);

}  // namespace kestrune
