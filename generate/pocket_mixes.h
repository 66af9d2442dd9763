#pragma once

#include "plan/map_plan.h"

namespace kestrune {

inline constexpr Integer kMaxStoredCount = 32767;

// A random mix of rock types for every asteroid set, and the rocks per pocket
// that carry the set's share of the asteroid budget.
void chooseAsteroidMixes(MapPlan& plan);

// The same for the dust sets; the last set takes what the others left over.
void chooseDustMixes(MapPlan& plan);

}  // namespace kestrune
