#include "generate/steps.h"

#include "generate/automatic_resources.h"
#include "generate/crystals.h"
#include "generate/manual_resources.h"
#include "generate/slipgates.h"
#include "generate/start_patch.h"
#include "generate/start_positions.h"
#include "plan/limits.h"

namespace kestrune {

void setMapSize(MapPlan& plan, Single sizeX, Single sizeZ, Single spreadPercent)
{
    setUniverseSize(plan, sizeX, sizeZ, static_cast<Single>(spreadPercent / 100.0));
    placeStartPositions(plan);
}

void setNoShips(MapPlan& plan)
{
    plan.numStartShipTypes = 0;
}

void setAutomaticPockets(MapPlan& plan, int asteroidPercent, const AutomaticPockets& pockets)
{
    plan.numAsteroidPockets = asteroidPercent == kAsteroidPercentLimit.min ? 0 : pockets.asteroidPockets;
    plan.numDustPockets = asteroidPercent == kAsteroidPercentLimit.max ? 0 : pockets.dustPockets;
    plan.asteroidSizeClass = pockets.asteroidClass;
    plan.dustSizeClass = pockets.dustClass;
    generateAutomaticResources(plan);
}

void resetCenterPockets(MapPlan& plan)
{
    plan.centerAsteroidMix = {};
    plan.centerDustMix = {};
    plan.centerAsteroidRocks = 0;
    plan.centerDustClouds = 0;
    plan.centerAsteroidRadius = static_cast<Single>(kPocketRadiusLimit.min);
    plan.centerDustRadius = static_cast<Single>(kPocketRadiusLimit.min);
}

void setManualPockets(MapPlan& plan)
{
    takePocketTypes(plan);
    generateManualResources(plan);
}

void setStartPatch(MapPlan& plan, const std::array<Integer, 4>& rocks)
{
    setStartPatchRocks(plan, rocks);
    placeStartPatches(plan);
}

void setCrystalCounts(MapPlan& plan, Integer large, Integer small)
{
    plan.numLargeCrystals = large;
    plan.numSmallCrystals = small;
    placeCrystals(plan);
}

void randomizeCrystals(MapPlan& plan)
{
    chooseRandomCrystalCounts(plan);
    placeCrystals(plan);
}

void setNoCrystals(MapPlan& plan)
{
    plan.numLargeCrystals = 0;
    plan.numSmallCrystals = 0;
}

void setGatePairs(MapPlan& plan, Integer large, Integer medium, Integer small)
{
    plan.numLargeGatePairs = large;
    plan.numMediumGatePairs = medium;
    plan.numSmallGatePairs = small;
    placeSlipgates(plan);
}

}  // namespace kestrune
