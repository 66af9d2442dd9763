#pragma once

#include <array>
#include <vector>

class QWidget;

namespace kestrune {

// The order of the wizard's steps: in step k (1 to 7) only that step's
// controls are enabled; in step 8 only "Make The Map!".
class WizardSteps {
public:
    static constexpr int kLastStep = 8;

    void setControls(int step, std::vector<QWidget*> controls);
    // Enables the controls of `step` and disables every other step's.
    void enter(int step);
    // The one transition: step k's controls off, step k + 1's on.
    void complete(int step);
    // The step whose controls are enabled: 1 to 7, or 8.
    int current() const { return m_current; }
    const std::vector<QWidget*>& controls(int step) const { return m_controls.at(static_cast<std::size_t>(step)); }

private:
    std::array<std::vector<QWidget*>, kLastStep + 1> m_controls;
    int m_current = 0;
};

}  // namespace kestrune
