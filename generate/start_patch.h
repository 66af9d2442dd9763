#pragma once

#include "plan/map_plan.h"

namespace kestrune {

// Sets the rocks of asteroid classes 1 to 4 in every player's start patch.
void setStartPatchRocks(MapPlan& plan, const std::array<Integer, 4>& rocks);

// One patch centre per player, 7000 m nearer the map centre than the start.
void placeStartPatches(MapPlan& plan);

// Half the time no patch; otherwise 0..7, 0..4, 0..3 and 0..2 rocks of the
// four classes, then the centres. Continues the earlier draws.
void chooseRandomStartPatch(MapPlan& plan);

}  // namespace kestrune
