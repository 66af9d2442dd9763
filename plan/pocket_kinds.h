#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <type_traits>

#include "plan/map_plan.h"

namespace kestrune {

// RUs that one rock of each asteroid type, and one cloud of each dust type,
// holds: the one table of them.
inline constexpr std::array<int, 5> kAsteroidTypeRUs{0, 160, 720, 2600, 7920};
inline constexpr std::array<int, 4> kDustTypeRUs{50, 108, 250, 700};

// The plan's fields of one kind of resource pocket, asteroid or dust, so that
// what treats both kinds alike is written once. Over a const plan every
// reference is const.
template <typename Plan, typename Pocket, typename Type, typename Mix>
struct PocketKindFields {
    using PocketSet = Pocket;
    template <typename T>
    using Field = std::conditional_t<std::is_const_v<Plan>, const T&, T&>;

    Field<Integer> numPockets;
    Field<Integer> sizeClass;
    Field<Integer> numSets;
    Field<OneBased<Integer>> setGroups;
    Field<Integer> numCenterPockets;
    Field<OneBased<Pocket>> pockets;
    Field<OneBased<Type>> types;
    Field<Mix> centerMix;
    Field<Integer> centerCount;  // rocks or clouds of the manual centre pocket
    Field<Single> centerRadius;
};

template <typename Plan>
auto asteroidFields(Plan& plan)
{
    return PocketKindFields<Plan, AsteroidPocket, AsteroidPocketType, AsteroidMix>{
        .numPockets = plan.numAsteroidPockets,
        .sizeClass = plan.asteroidSizeClass,
        .numSets = plan.numAsteroidPocketSets,
        .setGroups = plan.asteroidSetGroups,
        .numCenterPockets = plan.numCenterAsteroidPockets,
        .pockets = plan.asteroidPockets,
        .types = plan.asteroidPocketTypes,
        .centerMix = plan.centerAsteroidMix,
        .centerCount = plan.centerAsteroidRocks,
        .centerRadius = plan.centerAsteroidRadius,
    };
}

template <typename Plan>
auto dustFields(Plan& plan)
{
    return PocketKindFields<Plan, DustPocket, DustPocketType, DustMix>{
        .numPockets = plan.numDustPockets,
        .sizeClass = plan.dustSizeClass,
        .numSets = plan.numDustPocketSets,
        .setGroups = plan.dustSetGroups,
        .numCenterPockets = plan.numCenterDustPockets,
        .pockets = plan.dustPockets,
        .types = plan.dustPocketTypes,
        .centerMix = plan.centerDustMix,
        .centerCount = plan.centerDustClouds,
        .centerRadius = plan.centerDustRadius,
    };
}

// Whether set `number` of a pocket kind is its centre set: the last one,
// when the kind has centre pockets.
template <typename Kind>
bool isCenterSet(const Kind& kind, std::size_t number)
{
    return number == static_cast<std::size_t>(std::max<Integer>(kind.numSets, 0)) && kind.numCenterPockets > 0;
}

// Rocks of an asteroid pocket set or type, clouds of a dust one.
template <typename Record>
auto& countPerPocket(Record& record)
{
    if constexpr (requires { record.rocks; })
        return record.rocks;
    else
        return record.clouds;
}

}  // namespace kestrune
