/*
 * Builds a small two-player plan from literal values on top of what planFor gives. The counts and
 * the lists they count are separate fields, so a change to one needs the same change to the other.
 */
#pragma once

#include <string>

#include "generate/fleet.h"
#include "support/plans.h"

namespace kestrune::test {

// Two players with one object of every kind the resource sphere holds.
inline MapPlan handMadePlan(const std::string& mapsRoot)
{
    MapPlan plan = planFor(2, 135000.75f, "Deep Space");
    plan.mapsRoot = mapsRoot;
    plan.universeSizeZ = 30000.5f;
    plan.startPositions[0] = {100000, 0, 0, {}, {}, 180};
    plan.startPositions[1] = {-99999.99f, -0.125f, 0, {}, {}, 360};

    // The first set has one group, which is one pocket for each of the two players, and the centre
    // set has one pocket, 3 in all. The centre set must be appended last, because
    // roundTripMismatches takes the last set as the centre one when there are centre pockets.
    plan.numAsteroidPockets = 3;
    plan.numAsteroidPocketSets = 2;
    plan.numCenterAsteroidPockets = 1;
    plan.asteroidSetGroups.append(1);
    plan.asteroidSetGroups.append(1);
    AsteroidPocket groupSet;
    groupSet.positions.append({1000.5f, -2000.25f, 300});
    groupSet.positions.append({-1000.5f, 2000.25f, 300});
    groupSet.mix = {3, 0, 12, 4, 1};
    groupSet.radius = 4500.375f;
    groupSet.rocks = 20;
    AsteroidPocket centerSet;
    centerSet.positions.append({0, 0, 0});
    centerSet.mix = {0, 0, 0, 0, 0};
    centerSet.radius = 1000;
    centerSet.rocks = 5;
    plan.asteroidPockets.append(groupSet);
    plan.asteroidPockets.append(centerSet);

    // There is no centre pocket here, so the one group of the only set stands for two pockets.
    plan.numDustPockets = 2;
    plan.numDustPocketSets = 1;
    plan.dustSetGroups.append(1);
    DustPocket dust;
    dust.positions.append({5, 6, 7});
    dust.positions.append({-5, -6, 7});
    dust.mix = {39, 0, 1, 2};
    dust.radius = 9000;
    dust.clouds = 40;
    plan.dustPockets.append(dust);

    plan.numLargeCrystals = 1;
    plan.largeCrystals.append({10, 20, 30});
    plan.numSmallCrystals = 1;
    plan.smallCrystals.append({-10, -20, -30});
    plan.numLargeGatePairs = plan.numMediumGatePairs = plan.numSmallGatePairs = 1;
    plan.largeGates.append({{1, 2, 3}, {4, 5, 6}});
    plan.mediumGates.append({{7, 8, 9}, {10, 11, 12}});
    plan.smallGates.append({{13, 14, 15}, {16, 17, 18}});

    // Only classes 1 and 3 get rocks here; roundTripMismatches wants a distribution file for a
    // class with rocks and none for a class without.
    plan.startPatchRocks.at(1) = 3;
    plan.startPatchRocks.at(3) = 2;
    plan.startPatchCenters = {{93000, 0, 0}, {-93000, -0.375f, 0}};

    setFleet(plan, {{"sRecon", 5}, {"bInterceptor", 2}});
    plan.backgroundName = "Mission07";
    plan.musicName = "SongNumber 07";
    return plan;
}

}  // namespace kestrune::test
