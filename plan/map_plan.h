#pragma once

#include <array>
#include <string>
#include <vector>

#include "plan/limits.h"
#include "plan/numeric.h"
#include "plan/one_based.h"

namespace kestrune {

struct Vec3 {
    Single x = 0;
    Single y = 0;
    Single z = 0;
    bool operator==(const Vec3&) const = default;
};

// One player's start; the fleet lists hold numStartShipTypes entries from 0.
struct StartPosition {
    Single x = 0;
    Single y = 0;
    Single z = 0;
    std::vector<std::string> shipTypes;
    std::vector<Integer> shipCounts;
    Single heading = 0;
};

using AsteroidMix = std::array<Integer, 5>;
using DustMix = std::array<Integer, 4>;

// One asteroid pocket set: every pocket shares mix, radius and rocks.
struct AsteroidPocket {
    OneBased<Vec3> positions;
    AsteroidMix mix{};
    Single radius = 0;
    Integer rocks = 0;
};

struct DustPocket {
    OneBased<Vec3> positions;
    DustMix mix{};
    Single radius = 0;
    Integer clouds = 0;
};

// Hand-defined pocket types; a new one holds zeros and a radius of 1000.
struct AsteroidPocketType {
    AsteroidMix mix{};
    Single radius = kPocketRadiusLimit.min;
    Integer rocks = 0;
    Integer groups = 0;
    bool operator==(const AsteroidPocketType&) const = default;
};

struct DustPocketType {
    DustMix mix{};
    Single radius = kPocketRadiusLimit.min;
    Integer clouds = 0;
    Integer groups = 0;
    bool operator==(const DustPocketType&) const = default;
};

struct GatePair {
    Vec3 endA;
    Vec3 endB;
};

// The settings of the whole run: they outlive every map, and a new map
// keeps them (the spread and the size classes are set afresh by the steps
// that read them).
struct RunSettings {
    std::string mapsRoot;
    Single verticalSpread = 0;
    Single edgeMargin = 0;
    Single piApprox = 0;
    Integer asteroidSizeClass = 0;
    Integer dustSizeClass = 0;
};

// The map being built: the constraints the user set or the wizard drew, and
// the objects the generators placed. Per-player lists count from 0 (entry p
// is player p + 1); every other list counts from 1.
struct MapData {
    // Map and players
    std::string mapName;
    Integer numPlayers = 0;
    std::string mapFolderName;
    std::string mapFolderPath;

    // Size and start
    Single universeSizeX = 0;
    Single universeSizeY = 0;
    Single universeSizeZ = 0;
    Single playerAngleStep = 0;
    std::vector<StartPosition> startPositions;
    Integer numStartShipTypes = 0;

    // Resources
    Single totalRUs = 0;
    Single asteroidRUs = 0;
    Single dustRUs = 0;
    Integer numAsteroidPockets = 0;
    Integer numDustPockets = 0;
    Integer numAsteroidPocketSets = 0;
    Integer numDustPocketSets = 0;
    OneBased<Integer> asteroidSetGroups;
    OneBased<Integer> dustSetGroups;
    Integer numCenterAsteroidPockets = 0;
    Integer numCenterDustPockets = 0;
    OneBased<AsteroidPocket> asteroidPockets;
    OneBased<DustPocket> dustPockets;
    OneBased<AsteroidPocketType> asteroidPocketTypes;
    OneBased<DustPocketType> dustPocketTypes;
    AsteroidMix centerAsteroidMix{};
    Integer centerAsteroidRocks = 0;
    Single centerAsteroidRadius = 0;
    DustMix centerDustMix{};
    Integer centerDustClouds = 0;
    Single centerDustRadius = 0;
    // Entries 1 to 4: rocks of asteroid classes 1 to 4 in every start patch.
    OneBased<Integer> startPatchRocks;
    std::vector<Vec3> startPatchCenters;

    // Derelicts and look
    Integer numLargeCrystals = 0;
    Integer numSmallCrystals = 0;
    OneBased<Vec3> largeCrystals;
    OneBased<Vec3> smallCrystals;
    Integer numLargeGatePairs = 0;
    Integer numMediumGatePairs = 0;
    Integer numSmallGatePairs = 0;
    OneBased<GatePair> largeGates;
    OneBased<GatePair> mediumGates;
    OneBased<GatePair> smallGates;
    std::string backgroundName;
    std::string musicName;

    MapData();
};

// Everything the generators and the writer read and write: the run's
// settings and the map's own data.
struct MapPlan : RunSettings, MapData {};

inline constexpr Single kEdgeMargin = 0.96f;
inline constexpr int kStartPatchClasses = 4;

// Program start: everything empty except the maps folder and the edge margin.
void resetForStartUp(MapPlan& plan, const std::string& mapsRoot);

// The new-map dialog's OK: the name, the players and fresh start positions.
void startNewMap(MapPlan& plan, const std::string& mapName, Integer numPlayers);

// The wizard's opening: the map's data afresh, keeping the new map's name,
// players and start positions; the run's settings stay as they are.
void resetForWizard(MapPlan& plan);

}  // namespace kestrune
