#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "generate/fleet.h"
#include "plan/limits.h"
#include "plan/map_plan.h"
#include "plan/program_arguments.h"

namespace kestrune {

enum class StepChoice { Random, None, Given };
enum class ResourceMode { Random, Automatic, Manual };
enum class ExistingFolder { Rename, Overwrite, Fail };

struct AutomaticResources {
    Single total = 0;
    int asteroidPercent = 0;
    Integer asteroidPockets = 0;
    Integer dustPockets = 0;
    Integer asteroidClass = 0;
    Integer dustClass = 0;
};

struct CenterAsteroids {
    AsteroidMix mix{};
    Integer rocks = 0;
    Single radius = kPocketRadiusLimit.min;
};

struct CenterDust {
    DustMix mix{};
    Integer clouds = 0;
    Single radius = kPocketRadiusLimit.min;
};

struct MakerOptions {
    bool help = false;
    std::string mapName;
    Integer numPlayers = 0;
    std::optional<std::string> mapsRoot;
    std::optional<std::uint64_t> seed;

    StepChoice size = StepChoice::Random;
    Single sizeX = 0;
    Single sizeZ = 0;
    int spreadPercent = 0;

    StepChoice ships = StepChoice::Random;
    std::vector<FleetEntry> fleet;

    ResourceMode resources = ResourceMode::Random;
    AutomaticResources automatic;
    std::vector<AsteroidPocketType> asteroidTypes;
    std::vector<DustPocketType> dustTypes;
    CenterAsteroids centerAsteroids;
    CenterDust centerDust;
    std::optional<std::array<Integer, 4>> patch;
    bool patchGiven = false;

    StepChoice crystals = StepChoice::Random;
    Integer largeCrystals = 0;
    Integer smallCrystals = 0;

    StepChoice gates = StepChoice::Random;
    Integer largeGates = 0;
    Integer mediumGates = 0;
    Integer smallGates = 0;

    std::optional<int> background;
    std::optional<int> music;

    std::optional<std::string> description;
    ExistingFolder existing = ExistingFolder::Rename;
    std::optional<std::string> preview;
    bool stats = false;
};

// Reads the arguments after the program's name; throws UsageError.
MakerOptions parseMakerOptions(const std::vector<std::string>& arguments);

std::string makerUsage();

}  // namespace kestrune
