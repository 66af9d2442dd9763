#pragma once

#include "app/pocket_dialog.h"

namespace kestrune {

// The one pocket of its kind at the map centre, in manual resource mode.
class frmCenterDust final : public PocketDialog {
    Q_OBJECT
public:
    frmCenterDust(MDIForm1& main, ChildForm& resources);
    void open();

protected:
    void store() override;
};

}  // namespace kestrune
