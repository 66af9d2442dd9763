#pragma once

#include "app/child_form.h"

class QLabel;
class QLineEdit;

namespace kestrune {

class frmCreateMap;

// Step 5: how many slipgate pairs of each size.
class frmSlipGates final : public ChildForm {
    Q_OBJECT
public:
    frmSlipGates(MDIForm1& main, frmCreateMap& wizard);
    void open();

private slots:
    void cmdOK_Click();

private:
    frmCreateMap& m_wizard;
    QLineEdit* m_txtSmallGate;
    QLineEdit* m_txtMediumGate;
    QLineEdit* m_txtLargeGate;
    QLabel* m_lblNumPlayers;
};

}  // namespace kestrune
