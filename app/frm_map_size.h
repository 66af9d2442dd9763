#pragma once

#include "app/child_form.h"

class QLineEdit;

namespace kestrune {

class frmCreateMap;

// Step 1: the map's square size, its height and how much of it is used.
class frmMapSize final : public ChildForm {
    Q_OBJECT
public:
    frmMapSize(MDIForm1& main, frmCreateMap& wizard);
    void open();

private slots:
    void cmdOK_Click();

private:
    frmCreateMap& m_wizard;
    QLineEdit* m_txtXsize;
    QLineEdit* m_txtZSize;
    QLineEdit* m_txt3DPlay;
};

}  // namespace kestrune
