#pragma once

#include <cmath>

#include "generate/fleet.h"
#include "support/plans.h"

namespace kestrune::test {

template <typename Pocket>
inline void fillSets(MapPlan& plan, OneBased<Pocket>& pockets, OneBased<Integer>& setGroups, Integer pocketCount)
{
    // 120 pockets for 8 players: 15 groups in 15 sets.
    const int sets = pocketCount / plan.numPlayers;
    pockets.makeAnew(static_cast<std::size_t>(sets));
    setGroups.makeAnew(static_cast<std::size_t>(sets));
    for (int i = 1; i <= sets; ++i) {
        setGroups.at(i) = 1;
        // Spread over the map as groups would be: one ring per set.
        for (int p = 0; p < plan.numPlayers; ++p) {
            const double angle = (p * 45 + i * 7) * 3.14159265358979 / 180;
            const double r = 20000.0 + 9000.0 * i;
            pockets.at(i).positions.append(
                {static_cast<Single>(r * std::cos(angle)), static_cast<Single>(r * std::sin(angle)), 1234.5f});
        }
        pockets.at(i).radius = 12345.67f;
    }
}

// The largest plan the dialogs allow: 8 players, 120 + 120 pockets, every
// crystal and slipgate, a fleet of every type and a start patch of all classes.
inline MapPlan largestPlan()
{
    MapPlan plan = test::planFor(8, 200000, "Largest Map Allowed");
    plan.numAsteroidPockets = 120;
    plan.numAsteroidPocketSets = 15;
    fillSets(plan, plan.asteroidPockets, plan.asteroidSetGroups, 120);
    plan.numDustPockets = 120;
    plan.numDustPocketSets = 15;
    fillSets(plan, plan.dustPockets, plan.dustSetGroups, 120);
    plan.numLargeCrystals = plan.numSmallCrystals = 20;
    for (int i = 0; i < 20; ++i) {
        plan.largeCrystals.append({1000.25f * float(i), -2000.5f, 300});
        plan.smallCrystals.append({-1000.25f * float(i), 2000.5f, -300});
    }
    plan.numLargeGatePairs = plan.numMediumGatePairs = plan.numSmallGatePairs = 16;
    for (OneBased<GatePair>* gates : {&plan.largeGates, &plan.mediumGates, &plan.smallGates})
        for (int i = 0; i < 16; ++i)
            gates->append({{150000.5f, -1234.56f, 99.9f}, {-150000.5f, 1234.56f, -99.9f}});
    std::vector<FleetEntry> fleet;
    for (const ShipType& type : shipCatalogue())
        fleet.push_back({type.identifier, type.maximumCount});
    setFleet(plan, fleet);
    for (int k = 1; k <= 4; ++k)
        plan.startPatchRocks.at(k) = 99;
    plan.startPatchCenters.assign(8, {93000.5f, -0.25f, 0});
    plan.backgroundName = "Mission17";
    plan.musicName = "SongNumber 48";
    return plan;
}

}  // namespace kestrune::test
