#pragma once

#include "plan/map_plan.h"

namespace kestrune {

// How far apart, relative to the map size, a pair's two ends must lie:
// smaller maps demand a larger spacing.
Single gateSpacingFactor(Single universeSizeX);

// Pair counts of 0 or a multiple of the players, each value equally likely,
// then the gates are placed. Continues the earlier draws.
void randomizeSlipgates(MapPlan& plan);

// Draws every pair of the three sizes: groups of one pair per player, turned
// about the centre, then the pairs left over placed freely.
void placeSlipgates(MapPlan& plan);

}  // namespace kestrune
