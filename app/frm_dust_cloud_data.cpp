#include "app/frm_dust_cloud_data.h"

#include "app/mdi_form1.h"

namespace kestrune {

frmDustCloudData::frmDustCloudData(MDIForm1& main, ChildForm& resources)
    : PocketDialog(main, resources, PocketKind::Dust, {QStringLiteral("Number of clouds/pocket"), true, true})
{
    setObjectName(QStringLiteral("frmDustCloudData"));
}

void frmDustCloudData::open()
{
    const MapPlan& plan = main().plan();
    const auto& type = plan.dustPocketTypes.at(static_cast<std::size_t>(plan.pocketTypeIndex));
    fields().show(type.mix.data(), type.clouds, type.groups, type.radius);
    showAsChild(QStringLiteral("Dust Clouds"), 8370, 5895);
}

void frmDustCloudData::store()
{
    MapPlan& plan = main().plan();
    auto& type = plan.dustPocketTypes.at(static_cast<std::size_t>(plan.pocketTypeIndex));
    fields().read(type.mix.data(), type.clouds, &type.groups, type.radius);
}

}  // namespace kestrune
