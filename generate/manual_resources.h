#pragma once

#include "plan/limits.h"
#include "plan/map_plan.h"

namespace kestrune {

// Turns the hand-defined pocket types into pocket sets. A type left with a 0
// among its weights and no rocks (clouds) and no groups is passed over.
void takePocketTypes(MapPlan& plan);

// Places every set's groups symmetrically, then adds the centre asteroid and
// dust pockets when their settings ask for one.
void generateManualResources(MapPlan& plan);

}  // namespace kestrune
