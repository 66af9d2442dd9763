#pragma once

#include "app/child_form.h"

class QPlainTextEdit;

namespace kestrune {

class frmCreateMap;

// Step 7: the text the game shows for the map.
class frmDescription final : public ChildForm {
    Q_OBJECT
public:
    frmDescription(MDIForm1& main, frmCreateMap& wizard);
    void open();

private slots:
    void Command1_Click();

private:
    frmCreateMap& m_wizard;
    QPlainTextEdit* m_txtDescription;
};

}  // namespace kestrune
