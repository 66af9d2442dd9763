#pragma once

#include <cstddef>

#include "app/pocket_dialog.h"

namespace kestrune {

// Edits the pocket type whose button the resource dialog clicked, entry
// pocketTypeIndex of the plan's types.
class frmDustCloudData final : public PocketDialog {
    Q_OBJECT
public:
    frmDustCloudData(MDIForm1& main, ChildForm& resources, int pocketTypeIndex);
    void open();

protected:
    void store() override;

private:
    std::size_t m_pocketTypeIndex;
};

}  // namespace kestrune
