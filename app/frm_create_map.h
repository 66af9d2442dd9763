#pragma once

#include "app/child_form.h"
#include "app/wizard.h"

#include <QPointer>

class QCheckBox;
class QPushButton;

namespace kestrune {

class frmMapPreview;

// The constraint wizard: seven steps in a fixed order, then "Make The Map!".
class frmCreateMap final : public ChildForm {
    Q_OBJECT
public:
    explicit frmCreateMap(MDIForm1& main);
    // Shows the wizard at step 1 and resets the map plan for the new map.
    void open();

    // A step dialog's OK: the window takes input again and the step is done.
    void finishStep(int step);
    void setDescription(const QString& description) { m_description = description; }
    const QString& description() const { return m_description; }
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

private:
    // Completes step k and shows its result in the preview once the
    // handler that completed it has run.
    void complete(int step);

    WizardSteps m_steps;
    QString m_description;
    QPointer<frmMapPreview> m_preview;
};

}  // namespace kestrune
