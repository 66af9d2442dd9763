#pragma once

#include "app/child_form.h"

class QPlainTextEdit;

namespace kestrune {

// One page of the resource help, read-only; OK hands back to the resource dialog.
class frmHelp final : public ChildForm {
    Q_OBJECT
public:
    frmHelp(MDIForm1& main, ChildForm& resources);
    void open();

private slots:
    void cmdOK_Click();

private:
    ChildForm& m_resources;
    QPlainTextEdit* m_text1;
};

}  // namespace kestrune
