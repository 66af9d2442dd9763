#include "app/form_controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include "app/key_filters.h"

namespace kestrune {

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
    box->setText(QString::number(slider->value()));
    QObject::connect(slider, &QSlider::valueChanged, box, [box](int value) { box->setText(QString::number(value)); });
    return box;
}

QLineEdit* makeDigitBox(QWidget* parent, const QString& name, int maxLength)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setValidator(new DigitFilter(maxLength, box));
    return box;
}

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

}  // namespace kestrune
