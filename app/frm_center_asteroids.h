#pragma once

#include "app/pocket_dialog.h"

namespace kestrune {

// The one pocket of its kind at the map centre, in manual resource mode.
class frmCenterAsteroids final : public PocketDialog {
    Q_OBJECT
public:
    frmCenterAsteroids(MDIForm1& main, ChildForm& resources);
    void open();

protected:
    void store() override;
};

}  // namespace kestrune
