#pragma once

#include "app/child_form.h"
#include "app/wizard.h"

#include <cstdint>
#include <optional>

#include <QPointer>

#include "generate/map_choices.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kestrune {

class frmMapPreview;

// The constraint wizard: seven steps in a fixed order, then "Make The Map!".
class frmCreateMap final : public ChildForm {
    Q_OBJECT
public:
    explicit frmCreateMap(MDIForm1& main);
    // Shows the wizard at step 1 for the plan's new map, or with every step
    // of `done` completed, and draws the map from a fresh seed.
    void open(const std::optional<MapChoices>& done = std::nullopt);

    // What the steps done so far chose; a step dialog fills its step's part
    // before its OK completes the step.
    MapChoices& choices() { return m_choices; }
    std::uint64_t seed() const { return m_seed; }
    // A step dialog's OK: the window takes input again and the step is done.
    void finishStep(int step);
    void setDescription(const QString& description);
    QString description() const;
    // The maker's command line that makes this map with the current maps
    // folder, quoted for this platform's shell.
    QString makerCommand() const;
    // Redraws every step done, with the same choices, from `seed`.
    void drawAgain(std::uint64_t seed);
    // Opens the map preview again, or brings it to the front.
    void showPreview();

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void cmdMapSize_Click();
    void chkRandMapSize_Click();
    void cmdStartShips_Click();
    void chkRandStartShips_Click();
    void chkNoShips_Click();
    void cmdResources_Click();
    void chkRandResources_Click();
    void cmdCrystals_Click();
    void chkRandCrystals_Click();
    void chkNoCrystals_Click();
    void cmdSlipGates_Click();
    void chkRandSlipGates_Click();
    void chkNoSlipGates_Click();
    void cmdBackMusic_Click();
    void chkRandBackMusic_Click();
    void cmdDescription_Click();
    void cmdMakeMap_Click();
    void cmdDrawAgain_Click();
    void cmdUseSeed_Click();

private:
    // Completes step k, draws the map again as far as it and shows it in
    // the preview once the handler that completed it has run.
    void complete(int step);
    // The plan made afresh from the choices and the seed, the steps done.
    void rebuild();
    // Ticks the Randomize and None boxes of the steps that `m_choices` drew or skipped.
    void tickChosenBoxes();
    // The seed shown, and Draw Again open once step 1 is done.
    void showSeed();

    WizardSteps m_steps;
    MapChoices m_choices;
    std::uint64_t m_seed = 0;
    QLabel* m_lblSeed = nullptr;
    QLineEdit* m_txtSeed = nullptr;
    std::vector<QWidget*> m_drawAgainControls;
    QPointer<frmMapPreview> m_preview;
};

}  // namespace kestrune
