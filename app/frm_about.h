#pragma once

#include "app/child_form.h"

namespace kestrune {

// The program's title and version.
class frmAbout final : public ChildForm {
    Q_OBJECT
public:
    explicit frmAbout(MDIForm1& main);
    void open();

private slots:
    void cmdOK_Click();
};

}  // namespace kestrune
