#pragma once

#include "app/pocket_dialog.h"

namespace kestrune {

// Edits the pocket type whose button the resource dialog clicked last
// (pocketTypeIndex).
class frmAsteroidData final : public PocketDialog {
    Q_OBJECT
public:
    frmAsteroidData(MDIForm1& main, ChildForm& resources);
    void open();

protected:
    void store() override;
};

}  // namespace kestrune
