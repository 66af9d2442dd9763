#pragma once

#include "plan/map_plan.h"

namespace kestrune {

// Sets the map size (square in X and Y) and the spread as a fraction.
void setUniverseSize(MapPlan& plan, Single sizeX, Single sizeZ, Single verticalSpread);

// Draws a size of 50000 up to 200000, a height of 10000 up to 100000 and a
// spread of 0.15 up to 1, then places the start positions.
void randomizeMapSize(MapPlan& plan);

// Puts the players on one circle about the centre, evenly spaced, each facing
// the centre, and fixes playerAngleStep for every later generator.
void placeStartPositions(MapPlan& plan);

}  // namespace kestrune
