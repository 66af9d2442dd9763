/*
 * Switches widgets on and off so that the user works through the wizard one step at a time.
 */
#include "app/wizard.h"

#include <QWidget>

namespace kestrune {

void WizardSteps::setControls(int step, std::vector<QWidget*> controls)
{
    // The step number is the index; at() throws beyond 8.
    m_controls.at(static_cast<std::size_t>(step)) = std::move(controls);
}

void WizardSteps::enter(int step)
{
    m_current = step;
    for (int k = 1; k <= kLastStep; ++k)
        for (QWidget* control : m_controls.at(static_cast<std::size_t>(k)))
            control->setEnabled(k == step);
}

void WizardSteps::complete(int step)
{
    // A completion reported for another step than the current one changes nothing.
    if (step != m_current)
        return;
    for (QWidget* control : m_controls.at(static_cast<std::size_t>(step)))
        control->setEnabled(false);
    m_current = step + 1;
    for (QWidget* control : m_controls.at(static_cast<std::size_t>(m_current)))
        control->setEnabled(true);
}

}  // namespace kestrune
