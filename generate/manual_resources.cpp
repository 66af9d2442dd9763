/*
 * Builds asteroid and dust pockets from hand-set types in two stages. takePocketTypes rebuilds the
 * sets and their group counts from the types; generateManualResources then gives each set its
 * positions and may append a centre pocket. Take the types anew before each placing: the centre
 * pocket stays in the list as a set, and a second placing would treat it as a group and append
 * another.
 */
#include "generate/manual_resources.h"

#include <algorithm>

#include "plan/placement.h"
#include "plan/pocket_kinds.h"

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

// The kind comes by value, so its members must refer to the plan for these writes to last.
template <typename Kind>
void takeTypes(Kind kind, Integer players)
{
    kind.numPockets = 0;
    kind.pockets.clear();
    kind.setGroups.clear();
    for (const auto& type : kind.types) {
        // One 0 among the weights is enough here, but rocks and groups must both be 0 too.
        if (hasZeroWeight(type.mix) && countPerPocket(type) == 0 && type.groups == 0)
            continue;
        typename Kind::PocketSet set;
        set.mix = type.mix;
        countPerPocket(set) = countPerPocket(type);
        set.radius = type.radius;
        kind.pockets.append(set);
        kind.setGroups.append(type.groups);
        // Groups count once per player: 2 groups for 4 players add 8 pockets.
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
    kind.numCenterPockets = 0;
    // Needs both a weight other than 0 and a count; either one alone gives no centre pocket.
    if (!hasNonZeroWeight(kind.centerMix) || kind.centerCount == 0)
        return;
    typename Kind::PocketSet center;
    center.positions.makeAnew(1);
    center.mix = kind.centerMix;
    countPerPocket(center) = kind.centerCount;
    center.radius = kind.centerRadius;
    kind.pockets.append(center);
    kind.setGroups.append(1);
    ++kind.numSets;
    // Added once, not once per player, as the centre is shared.
    ++kind.numPockets;
    kind.numCenterPockets = 1;
}

}  // namespace

void takePocketTypes(MapPlan& plan)
{
    takeTypes(asteroidFields(plan), plan.numPlayers);
    takeTypes(dustFields(plan), plan.numPlayers);
}

void generateManualResources(MapPlan& plan)
{
    plan.piApprox = kPiApprox;
    placeKind(plan, asteroidFields(plan));
    placeKind(plan, dustFields(plan));
}

}  // namespace kestrune
