#include "generate/manual_resources.h"

#include <algorithm>

#include "plan/placement.h"

namespace kestrune {

namespace {

template <typename Mix>
bool hasZeroWeight(const Mix& mix)
{
    return std::find(mix.begin(), mix.end(), 0) != mix.end();
}

template <typename Mix>
bool hasNonZeroWeight(const Mix& mix)
{
    return std::any_of(mix.begin(), mix.end(), [](Integer weight) { return weight != 0; });
}

template <typename Pocket>
void placeGroups(const MapPlan& plan, OneBased<Pocket>& pockets, const OneBased<Integer>& setGroups)
{
    for (std::size_t i = 1; i <= pockets.size(); ++i) {
        Pocket& set = pockets.at(i);
        set.positions.clear();
        for (int g = 1; g <= setGroups.at(i); ++g)
            appendGroup(plan, set.positions);
    }
}

}  // namespace

void takePocketTypes(MapPlan& plan)
{
    plan.numAsteroidPockets = 0;
    plan.numDustPockets = 0;
    plan.asteroidPockets.clear();
    plan.asteroidSetGroups.clear();
    for (const AsteroidPocketType& type : plan.asteroidPocketTypes) {
        if (hasZeroWeight(type.mix) && type.rocks == 0 && type.groups == 0)
            continue;
        AsteroidPocket set;
        set.mix = type.mix;
        set.rocks = type.rocks;
        set.radius = type.radius;
        plan.asteroidPockets.append(set);
        plan.asteroidSetGroups.append(type.groups);
        plan.numAsteroidPockets = static_cast<Integer>(plan.numAsteroidPockets + type.groups * plan.numPlayers);
    }
    plan.dustPockets.clear();
    plan.dustSetGroups.clear();
    for (const DustPocketType& type : plan.dustPocketTypes) {
        if (hasZeroWeight(type.mix) && type.clouds == 0 && type.groups == 0)
            continue;
        DustPocket set;
        set.mix = type.mix;
        set.clouds = type.clouds;
        set.radius = type.radius;
        plan.dustPockets.append(set);
        plan.dustSetGroups.append(type.groups);
        plan.numDustPockets = static_cast<Integer>(plan.numDustPockets + type.groups * plan.numPlayers);
    }
}

void generateManualResources(MapPlan& plan)
{
    plan.piApprox = kPiApprox;
    plan.numAsteroidPocketSets = static_cast<Integer>(plan.asteroidPockets.size());
    placeGroups(plan, plan.asteroidPockets, plan.asteroidSetGroups);
    plan.numDustPocketSets = static_cast<Integer>(plan.dustPockets.size());
    placeGroups(plan, plan.dustPockets, plan.dustSetGroups);

    // A centre pocket counts among the requested pockets, so that it is
    // written even when no pocket type was taken.
    plan.numCenterAsteroidPockets = 0;
    if (hasNonZeroWeight(plan.centerAsteroidMix) && plan.centerAsteroidRocks != 0) {
        AsteroidPocket centre;
        centre.positions.makeAnew(1);
        centre.mix = plan.centerAsteroidMix;
        centre.rocks = plan.centerAsteroidRocks;
        centre.radius = plan.centerAsteroidRadius;
        plan.asteroidPockets.append(centre);
        plan.asteroidSetGroups.append(1);
        ++plan.numAsteroidPocketSets;
        ++plan.numAsteroidPockets;
        plan.numCenterAsteroidPockets = 1;
    }
    plan.numCenterDustPockets = 0;
    if (hasNonZeroWeight(plan.centerDustMix) && plan.centerDustClouds != 0) {
        DustPocket centre;
        centre.positions.makeAnew(1);
        centre.mix = plan.centerDustMix;
        centre.clouds = plan.centerDustClouds;
        centre.radius = plan.centerDustRadius;
        plan.dustPockets.append(centre);
        plan.dustSetGroups.append(1);
        ++plan.numDustPocketSets;
        ++plan.numDustPockets;
        plan.numCenterDustPockets = 1;
    }
}

}  // namespace kestrune
