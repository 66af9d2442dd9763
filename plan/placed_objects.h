#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "plan/map_plan.h"
#include "plan/pocket_kinds.h"

namespace kestrune {

// One walk over what a map has placed, for everything that reads the placed
// objects: the fairness table, the picture and the writer. An object kind
// added to the map is added here once, and each reader learns of it by its
// kind.

enum class PlacedKind { AsteroidPocket, DustPocket, LargeCrystal, SmallCrystal, GateEnd, StartPatch };
// Every kind, for what goes through them all; a new kind goes at the end of both.
inline constexpr PlacedKind kPlacedKinds[] = {PlacedKind::AsteroidPocket, PlacedKind::DustPocket,
                                              PlacedKind::LargeCrystal,   PlacedKind::SmallCrystal,
                                              PlacedKind::GateEnd,        PlacedKind::StartPatch};
static_assert(std::size(kPlacedKinds) == static_cast<std::size_t>(PlacedKind::StartPatch) + 1);

struct PlacedObject {
    PlacedKind kind;
    // A pocket's set from 1; a gate's size (0 large, 1 medium, 2 small); 0 otherwise.
    std::size_t set = 0;
    // A pocket's position in its set, a crystal's or gate pair's number, from
    // 1; a start patch's player, from 0.
    std::size_t entry = 0;
    Vec3 position;
    // A pocket of its kind's centre set.
    bool center = false;
    // The second end of a gate pair.
    bool secondEnd = false;
};

// The entries of a list that count: no more than the list holds, none for a count below 1.
template <typename T>
std::size_t placedCount(const OneBased<T>& list, Integer count)
{
    return std::min<std::size_t>(list.size(), static_cast<std::size_t>(std::max<Integer>(count, 0)));
}

// Calls visit(number, set, center) for each placed pocket set of a kind: none
// while the kind's pocket count is 0, and never past its set count.
template <typename Kind, typename Visit>
void forEachPocketSet(const Kind& kind, Visit visit)
{
    if (kind.numPockets == 0)
        return;
    for (std::size_t i = 1; i <= placedCount(kind.pockets, kind.numSets); ++i)
        visit(i, kind.pockets.at(i), isCenterSet(kind, i));
}

// Calls visit(object) for every placed object of one kind, in the order the
// writer lists them.
template <typename Visit>
void forEachPlaced(const MapPlan& plan, PlacedKind kind, Visit visit)
{
    const auto pockets = [&](const auto& fields) {
        forEachPocketSet(fields, [&](std::size_t number, const auto& set, bool center) {
            for (std::size_t e = 1; e <= set.positions.size(); ++e)
                visit(PlacedObject{kind, number, e, set.positions.at(e), center});
        });
    };
    const auto crystals = [&](const OneBased<Vec3>& list, Integer count) {
        for (std::size_t e = 1; e <= placedCount(list, count); ++e)
            visit(PlacedObject{kind, 0, e, list.at(e)});
    };
    switch (kind) {
    case PlacedKind::AsteroidPocket:
        pockets(asteroidFields(plan));
        return;
    case PlacedKind::DustPocket:
        pockets(dustFields(plan));
        return;
    case PlacedKind::LargeCrystal:
        crystals(plan.largeCrystals, plan.numLargeCrystals);
        return;
    case PlacedKind::SmallCrystal:
        crystals(plan.smallCrystals, plan.numSmallCrystals);
        return;
    case PlacedKind::GateEnd: {
        const std::pair<const OneBased<GatePair>*, Integer> sizes[] = {{&plan.largeGates, plan.numLargeGatePairs},
                                                                       {&plan.mediumGates, plan.numMediumGatePairs},
                                                                       {&plan.smallGates, plan.numSmallGatePairs}};
        for (std::size_t size = 0; size < 3; ++size)
            for (std::size_t e = 1; e <= placedCount(*sizes[size].first, sizes[size].second); ++e) {
                visit(PlacedObject{kind, size, e, sizes[size].first->at(e).endA, false, false});
                visit(PlacedObject{kind, size, e, sizes[size].first->at(e).endB, false, true});
            }
        return;
    }
    case PlacedKind::StartPatch:
        // Every player's patch, when any class has rocks in it.
        if (std::any_of(plan.startPatchRocks.begin(), plan.startPatchRocks.end(),
                        [](Integer rocks) { return rocks != 0; }))
            for (std::size_t p = 0; p < plan.startPatchCenters.size(); ++p)
                visit(PlacedObject{kind, 0, p, plan.startPatchCenters[p]});
        return;
    }
}

}  // namespace kestrune
