/*
 * Edits one dust pocket type of the plan: open() loads the entry into the shared fields and
 * store() writes them back to the same entry.
 */
#include "app/frm_dust_cloud_data.h"

#include "app/mdi_form1.h"

namespace kestrune {

frmDustCloudData::frmDustCloudData(MDIForm1& main, ChildForm& resources, int pocketTypeIndex)
    : PocketDialog(main, resources, PocketKind::Dust, {QStringLiteral("Number of clouds/pocket"), true, true})
    , m_pocketTypeIndex(static_cast<std::size_t>(pocketTypeIndex))
{
    setObjectName(QStringLiteral("frmDustCloudData"));
}

void frmDustCloudData::open()
{
    // The entry is looked up by index here and again in store(), so no reference to it is held
    // while the window is open. at() throws for an index outside the list.
    const auto& type = main().plan().dustPocketTypes.at(m_pocketTypeIndex);
    fields().show(type.mix.data(), type.clouds, type.groups, type.radius);
    showAsChild(QStringLiteral("Dust Clouds"), 8370, 5895);
}

void frmDustCloudData::store()
{
    auto& type = main().plan().dustPocketTypes.at(m_pocketTypeIndex);
    fields().read(type.mix.data(), type.clouds, &type.groups, type.radius);
}

}  // namespace kestrune
