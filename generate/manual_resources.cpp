#include "generate/manual_resources.h"

#include <algorithm>
#include <type_traits>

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

// One kind of pocket, asteroid or dust, as the manual path sees it in the plan.
template <typename Pocket, typename Type, typename Mix>
struct ManualKind {
    const OneBased<Type>& types;
    OneBased<Pocket>& pockets;
    OneBased<Integer>& setGroups;
    Integer& numPockets;
    Integer& numSets;
    Integer& numCentre;
    Integer Pocket::*count;  // rocks or clouds
    Integer Type::*typeCount;
    const Mix& centreMix;
    Integer centreCount;
    Single centreRadius;
};

auto asteroidKind(MapPlan& plan)
{
    return ManualKind<AsteroidPocket, AsteroidPocketType, AsteroidMix>{
        plan.asteroidPocketTypes, plan.asteroidPockets, plan.asteroidSetGroups,
        plan.numAsteroidPockets, plan.numAsteroidPocketSets, plan.numCenterAsteroidPockets,
        &AsteroidPocket::rocks, &AsteroidPocketType::rocks,
        plan.centerAsteroidMix, plan.centerAsteroidRocks, plan.centerAsteroidRadius};
}

auto dustKind(MapPlan& plan)
{
    return ManualKind<DustPocket, DustPocketType, DustMix>{
        plan.dustPocketTypes, plan.dustPockets, plan.dustSetGroups,
        plan.numDustPockets, plan.numDustPocketSets, plan.numCenterDustPockets,
        &DustPocket::clouds, &DustPocketType::clouds,
        plan.centerDustMix, plan.centerDustClouds, plan.centerDustRadius};
}

template <typename Kind>
void takeTypes(Kind kind, Integer players)
{
    kind.numPockets = 0;
    kind.pockets.clear();
    kind.setGroups.clear();
    for (const auto& type : kind.types) {
        if (hasZeroWeight(type.mix) && type.*kind.typeCount == 0 && type.groups == 0)
            continue;
        typename std::remove_reference_t<decltype(kind.pockets)>::value_type set;
        set.mix = type.mix;
        set.*kind.count = type.*kind.typeCount;
        set.radius = type.radius;
        kind.pockets.append(set);
        kind.setGroups.append(type.groups);
        kind.numPockets = static_cast<Integer>(kind.numPockets + type.groups * players);
    }
}

// Every set's groups, then the centre pocket when its settings ask for one.
// A centre pocket counts among the requested pockets, so that it is written
// even when no pocket type was taken.
template <typename Kind>
void placeKind(const MapPlan& plan, Kind kind)
{
    kind.numSets = static_cast<Integer>(kind.pockets.size());
    for (std::size_t i = 1; i <= kind.pockets.size(); ++i) {
        auto& set = kind.pockets.at(i);
        set.positions.clear();
        for (int g = 1; g <= kind.setGroups.at(i); ++g)
            appendGroup(plan, set.positions);
    }
    kind.numCentre = 0;
    if (!hasNonZeroWeight(kind.centreMix) || kind.centreCount == 0)
        return;
    typename std::remove_reference_t<decltype(kind.pockets)>::value_type centre;
    centre.positions.makeAnew(1);
    centre.mix = kind.centreMix;
    centre.*kind.count = kind.centreCount;
    centre.radius = kind.centreRadius;
    kind.pockets.append(centre);
    kind.setGroups.append(1);
    ++kind.numSets;
    ++kind.numPockets;
    kind.numCentre = 1;
}

}  // namespace

void takePocketTypes(MapPlan& plan)
{
    takeTypes(asteroidKind(plan), plan.numPlayers);
    takeTypes(dustKind(plan), plan.numPlayers);
}

void generateManualResources(MapPlan& plan)
{
    plan.piApprox = kPiApprox;
    placeKind(plan, asteroidKind(plan));
    placeKind(plan, dustKind(plan));
}

}  // namespace kestrune
