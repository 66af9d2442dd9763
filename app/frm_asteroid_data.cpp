#include "app/frm_asteroid_data.h"

#include "app/mdi_form1.h"

namespace kestrune {

frmAsteroidData::frmAsteroidData(MDIForm1& main, ChildForm& resources)
    : PocketDialog(main, resources, PocketKind::Asteroid, {QStringLiteral("Number of Rocks/pocket"), true, false})
{
    setObjectName(QStringLiteral("frmAsteroidData"));
}

void frmAsteroidData::open()
{
    const MapPlan& plan = main().plan();
    const auto& type = plan.asteroidPocketTypes.at(static_cast<std::size_t>(plan.pocketTypeIndex));
    fields().show(type.mix.data(), type.rocks, type.groups, type.radius);
    showAsChild(QStringLiteral("Asteroid Data"), 8370, 5895);
}

void frmAsteroidData::store()
{
    MapPlan& plan = main().plan();
    auto& type = plan.asteroidPocketTypes.at(static_cast<std::size_t>(plan.pocketTypeIndex));
    fields().read(type.mix.data(), type.rocks, &type.groups, type.radius);
}

}  // namespace kestrune
