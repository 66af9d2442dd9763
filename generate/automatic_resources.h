#pragma once

#include "plan/map_plan.h"

namespace kestrune {

enum SizeClass : Integer { kSmallPockets = 0, kLargePockets = 1, kMixedPockets = 2 };

// The budget of the resource dialog's first stage: a total and the asteroid
// percentage, the rest going to dust.
void setResourceBudget(MapPlan& plan, Single totalRUs, int asteroidPercent);

// Turns the budget, the pocket counts and the size classes into pocket sets:
// whole groups of one pocket per player, the remainder as a centre set.
void generateAutomaticResources(MapPlan& plan);

// The wizard's resource Randomize: from a budget of 0, a drawn budget, pocket
// counts, size classes and maybe a start patch, then the automatic generator.
void chooseRandomResources(MapPlan& plan);

}  // namespace kestrune
