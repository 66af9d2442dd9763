/*
 * Shows one asteroid pocket type of the plan in the dialog's fields and writes the fields back to
 * it when store is called.
 */
#include "app/frm_asteroid_data.h"

#include "app/mdi_form1.h"

namespace kestrune {

frmAsteroidData::frmAsteroidData(MDIForm1& main, ChildForm& resources, int pocketTypeIndex)
    : PocketDialog(main, resources, PocketKind::Asteroid, {QStringLiteral("Number of Rocks/pocket"), true, false})
    , m_pocketTypeIndex(static_cast<std::size_t>(pocketTypeIndex))
{
    setObjectName(QStringLiteral("frmAsteroidData"));
}

void frmAsteroidData::open()
{
    const auto& type = main().plan().asteroidPocketTypes.at(m_pocketTypeIndex);
    // The fields are filled before the window is shown.
    fields().show(type.mix.data(), type.rocks, type.groups, type.radius);
    showAsChild(QStringLiteral("Asteroid Data"), 8370, 5895);
}

// Takes the type by reference, so that read changes the plan itself and not a copy; at throws if
// the plan has no such type.
void frmAsteroidData::store()
{
    auto& type = main().plan().asteroidPocketTypes.at(m_pocketTypeIndex);
    fields().read(type.mix.data(), type.rocks, &type.groups, type.radius);
}

}  // namespace kestrune
