#pragma once

#include "plan/map_plan.h"

namespace kestrune {

// Large and small counts of 0 to 20 each, drawn without a reseed.
void chooseRandomCrystalCounts(MapPlan& plan);

// Groups of one crystal per player where the count allows; the rest, and a
// whole kind whose count is below the players, in a cube at the centre.
void placeCrystals(MapPlan& plan);

}  // namespace kestrune
