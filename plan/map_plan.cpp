#include "plan/map_plan.h"

namespace kestrune {

MapPlan::MapPlan()
{
    startPatchRocks.makeAnew(kStartPatchClasses);
}

void resetForStartUp(MapPlan& plan, const std::string& mapsRoot)
{
    plan = MapPlan{};
    plan.numStartShipTypes = 0;
    plan.mapsRoot = mapsRoot;
    plan.edgeMargin = kEdgeMargin;
}

void startNewMap(MapPlan& plan, const std::string& mapName, Integer numPlayers)
{
    plan.mapName = mapName;
    plan.numPlayers = numPlayers;
    plan.startPositions.assign(static_cast<std::size_t>(numPlayers), StartPosition{});
}

void resetForWizard(MapPlan& plan)
{
    plan.playerAngleStep = 0;
    plan.universeSizeX = 0;
    plan.universeSizeY = 0;
    plan.universeSizeZ = 0;
    plan.numStartShipTypes = 0;
    plan.totalRUs = 0;
    plan.asteroidRUs = 0;
    plan.dustRUs = 0;
    plan.numAsteroidPockets = 0;
    plan.numDustPockets = 0;
    plan.numAsteroidPocketSets = 0;
    plan.numDustPocketSets = 0;
    plan.asteroidSetGroups.clear();
    plan.dustSetGroups.clear();
    plan.numCenterAsteroidPockets = 0;
    plan.numCenterDustPockets = 0;
    plan.numLargeCrystals = 0;
    plan.numSmallCrystals = 0;
    plan.numLargeGatePairs = 0;
    plan.numMediumGatePairs = 0;
    plan.numSmallGatePairs = 0;
    plan.backgroundName.clear();
    plan.musicName.clear();
    plan.pocketTypeIndex = 0;
    plan.mapFolderPath.clear();
    plan.mapFolderName.clear();
    plan.centerAsteroidMix = {};
    plan.centerAsteroidRocks = 0;
    plan.centerAsteroidRadius = 0;
    plan.centerDustMix = {};
    plan.centerDustClouds = 0;
    plan.centerDustRadius = 0;
    plan.asteroidPockets.clear();
    plan.dustPockets.clear();
    plan.largeCrystals.clear();
    plan.smallCrystals.clear();
    plan.largeGates.clear();
    plan.mediumGates.clear();
    plan.smallGates.clear();
    plan.startPatchCenters.clear();
    plan.asteroidPocketTypes.clear();
    plan.dustPocketTypes.clear();
    plan.startPatchRocks.makeAnew(kStartPatchClasses);
}

}  // namespace kestrune
