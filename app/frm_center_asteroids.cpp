/*
 * Edits the asteroids in the middle of the map: open shows the plan's values in the fields, and
 * store reads them back into the plan.
 */
#include "app/frm_center_asteroids.h"

#include "app/mdi_form1.h"

namespace kestrune {

frmCenterAsteroids::frmCenterAsteroids(MDIForm1& main, ChildForm& resources)
    : PocketDialog(main, resources, PocketKind::Asteroid, {QStringLiteral("Number of Rocks"), false, false})
{
    setObjectName(QStringLiteral("frmCenterAsteroids"));
}

void frmCenterAsteroids::open()
{
    showAsChild(QStringLiteral("Center Asteroids (Middle of Map)"), 7620, 5880);
    const MapPlan& plan = main().plan();
    // The centre has no group count, so 0 fills that place.
    fields().show(plan.centerAsteroidMix.data(), plan.centerAsteroidRocks, 0, plan.centerAsteroidRadius);
}

void frmCenterAsteroids::store()
{
    MapPlan& plan = main().plan();
    // The null pointer stands where frmAsteroidData passes its group count, as the plan has no
    // such value to receive here.
    fields().read(plan.centerAsteroidMix.data(), plan.centerAsteroidRocks, nullptr, plan.centerAsteroidRadius);
}

}  // namespace kestrune
