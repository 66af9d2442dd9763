#pragma once

#include <array>

#include "app/child_form.h"

class QLineEdit;

namespace kestrune {

class frmCreateMap;

// How many rocks of each asteroid class every player's start patch holds.
class frmStartRUs final : public ChildForm {
    Q_OBJECT
public:
    frmStartRUs(MDIForm1& main, frmCreateMap& wizard);
    void open();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private slots:
    void cmdOK_Click();

private:
    frmCreateMap& m_wizard;
    std::array<QLineEdit*, 4> m_txtNumAst{};
};

}  // namespace kestrune
