/*
 * Edits the dust pocket at the map centre: open() shows the plan's mix, cloud count and radius,
 * and store() reads them back into the same plan fields.
 */
#include "app/frm_center_dust.h"

#include "app/mdi_form1.h"

namespace kestrune {

frmCenterDust::frmCenterDust(MDIForm1& main, ChildForm& resources)
    : PocketDialog(main, resources, PocketKind::Dust, {QStringLiteral("Number of clouds"), false, false})
{
    setObjectName(QStringLiteral("frmCenterDust"));
}

void frmCenterDust::open()
{
    showAsChild(QStringLiteral("Center Dust (Middle of Map)"), 6825, 5565);
    const MapPlan& plan = main().plan();
    fields().show(plan.centerDustMix.data(), plan.centerDustClouds, 0, plan.centerDustRadius);
}

void frmCenterDust::store()
{
    MapPlan& plan = main().plan();
    // Nothing takes the third value, which open() shows as 0.
    fields().read(plan.centerDustMix.data(), plan.centerDustClouds, nullptr, plan.centerDustRadius);
}

}  // namespace kestrune
