#pragma once

#include <string>

#include "plan/map_plan.h"

namespace kestrune::test {

// A plan as the wizard leaves it after step 1, with no draws made.
inline MapPlan planFor(Integer players, Single size = 135000, const std::string& name = "Test")
{
    MapPlan plan;
    resetForStartUp(plan, "/nonexistent");
    startNewMap(plan, name, players);
    resetForWizard(plan);
    plan.universeSizeX = size;
    plan.universeSizeY = size;
    plan.universeSizeZ = 30000;
    plan.verticalSpread = 1;
    plan.piApprox = kPiApprox;
    plan.playerAngleStep = static_cast<Single>(360.0 / players);
    return plan;
}

}  // namespace kestrune::test
