#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "generate/fleet.h"
#include "plan/limits.h"
#include "plan/map_plan.h"

namespace kestrune {

// How a step is done: by its Randomize box, by its None box, or with the
// values its dialog (or the maker's option) gives.
enum class StepChoice { Random, None, Given };
enum class ResourceMode { Random, Automatic, Manual };

// The resource dialog's automatic page: the budget, then the pockets.
struct AutomaticResources {
    Single total = 0;
    int asteroidPercent = 0;
    Integer asteroidPockets = 0;
    Integer dustPockets = 0;
    Integer asteroidClass = 0;
    Integer dustClass = 0;
    bool operator==(const AutomaticResources&) const = default;
};

// A manual centre pocket as its dialog opens: empty, of the smallest radius.
struct CenterAsteroids {
    AsteroidMix mix{};
    Integer rocks = 0;
    Single radius = kPocketRadiusLimit.min;
    bool operator==(const CenterAsteroids&) const = default;
};

struct CenterDust {
    DustMix mix{};
    Integer clouds = 0;
    Single radius = kPocketRadiusLimit.min;
    bool operator==(const CenterDust&) const = default;
};

// Everything a user decides about one map, step by step: with a seed it
// gives one map, the same from the wizard and from the maker. A step not
// yet done holds Randomize, as a step the maker is not given.
struct MapChoices {
    std::string mapName;
    Integer numPlayers = 0;
    // The maps folder; none: the program's default one.
    std::optional<std::string> mapsRoot;

    // Step 1: the map size dialog's sliders.
    StepChoice size = StepChoice::Random;
    Single sizeX = 0;
    Single sizeZ = 0;
    int spreadPercent = 0;

    // Step 2: an empty given fleet is no fleet.
    StepChoice ships = StepChoice::Random;
    std::vector<FleetEntry> fleet;

    // Step 3: the automatic page or the manual types and centre pockets,
    // and a start patch with either.
    ResourceMode resources = ResourceMode::Random;
    AutomaticResources automatic;
    std::vector<AsteroidPocketType> asteroidTypes;
    std::vector<DustPocketType> dustTypes;
    CenterAsteroids centerAsteroids;
    CenterDust centerDust;
    std::optional<std::array<Integer, kStartPatchClasses>> patch;

    // Step 4.
    StepChoice crystals = StepChoice::Random;
    Integer largeCrystals = 0;
    Integer smallCrystals = 0;

    // Step 5.
    StepChoice gates = StepChoice::Random;
    Integer largeGates = 0;
    Integer mediumGates = 0;
    Integer smallGates = 0;

    // Step 6: a background of 1 to 17 and a track of 0 to 49; none: drawn.
    std::optional<int> background;
    std::optional<int> music;

    // Step 7: the text as written, CR LF between lines; none: the suggested one.
    std::optional<std::string> description;
};

}  // namespace kestrune
