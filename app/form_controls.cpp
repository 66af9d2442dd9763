/*
 * Builds the controls that the forms share and sets up what belongs to them: object names, ranges,
 * input filters, and the ties between labels and controls that screen readers use. Each control is
 * made with a parent, which owns it, so callers need not delete what they get.
 */
#include "app/form_controls.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include "app/key_filters.h"

namespace kestrune {

// Multiplies before dividing, since whole-number division drops the fraction: at 96 dots to the
// inch 7200 twips are 480 pixels, and 100 twips are 6.
int twipsFor(const QWidget* widget, int twips)
{
    return twips * widget->logicalDpiX() / 1440;
}

QSlider* makeSlider(QWidget* parent, const QString& name, const SliderSettings& settings)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(name);
    slider->setRange(settings.minimum, settings.maximum);
    slider->setSingleStep(settings.smallStep);
    slider->setPageStep(settings.largeStep);
    slider->setTickInterval(settings.tickEvery);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTracking(true);
    // Comes after the range, because a slider forces its value into the range it has at that
    // moment.
    slider->setValue(settings.start);
    return slider;
}

QLineEdit* makeFollowingBox(QWidget* parent, const QString& name, QSlider* slider)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    // It only shows the value: the keyboard moves on to the slider.
    box->setFocusPolicy(Qt::ClickFocus);
    // The signal comes only when the value changes, so the first text is set by hand.
    box->setText(QString::number(slider->value()));
    QObject::connect(slider, &QSlider::valueChanged, box, [box](int value) { box->setText(QString::number(value)); });
    return box;
}

QLineEdit* makeDigitBox(QWidget* parent, const QString& name, int maxLength)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    // The box owns its filter, which goes when the box does.
    box->setValidator(new DigitFilter(maxLength, box));
    return box;
}

// Any text that textToInteger gives no value for reads as 0, so a caller cannot tell it from a
// typed 0.
Integer boxInteger(const QLineEdit* box)
{
    return textToInteger(box->text().toStdString()).value_or(0);
}

Single boxSingle(const QLineEdit* box)
{
    return textToSingle(box->text().toStdString()).value_or(0);
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

void tieLabel(QLabel* label, QWidget* control)
{
    label->setBuddy(control);
}

// A label has only one buddy, which is the slider; the box gets a copy of the text as its name,
// and that copy does not follow later changes to the label.
void tieLabel(QLabel* label, QSlider* slider, QLineEdit* box)
{
    label->setBuddy(slider);
    box->setAccessibleName(label->text().trimmed());
}

// The label goes into the control's own parent, so the control must have been given one already.
QLabel* makeLabelFor(QWidget* control, const QString& name, const QString& text)
{
    QLabel* label = makeLabel(control->parentWidget(), name, text);
    tieLabel(label, control);
    return label;
}

QLabel* makeLabelFor(QSlider* slider, QLineEdit* box, const QString& name, const QString& text)
{
    QLabel* label = makeLabel(slider->parentWidget(), name, text);
    tieLabel(label, slider, box);
    return label;
}

void nameWithin(QAbstractButton* button, const QString& part)
{
    // The caption as it is read: an access key's "&" is not spoken.
    QString caption;
    const QString text = button->text();
    // A single "&" is dropped and the character after it kept: "&Add" becomes "Add" and "A && B"
    // becomes "A & B". An "&" at the very end has nothing to mark and stays.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        caption += text[i];
    }
    button->setAccessibleName(part + QStringLiteral(": ") + caption);
}

}  // namespace kestrune
