#pragma once

#include <string>
#include <vector>

#include "cli/maker_options.h"
#include "generate/fleet.h"
#include "generate/steps.h"
#include "plan/limits.h"
#include "plan/map_plan.h"

namespace kestrune::test {

// The maker's arguments of a map with every count at the largest the dialogs
// and the maker take, 8 players on the largest map, heights spread all the
// way, every ship type, crystal and slipgate, and a start patch of 99 rocks
// of each class. `resources` picks the pockets: manualLargest() or
// automaticLargest().
inline std::vector<std::string> largestMapArguments(const std::vector<std::string>& resources)
{
    std::vector<std::string> arguments{"Largest Map Allowed",
                                       "8",
                                       "--seed",
                                       "26",
                                       "--size",
                                       "200000,100000,100",
                                       "--patch",
                                       "99,99,99,99",
                                       "--crystals",
                                       "20,20",
                                       "--gates",
                                       "16,16,16",
                                       "--background",
                                       "17",
                                       "--music",
                                       "49"};
    std::string fleet;
    for (const ShipType& type : shipCatalogue())
        fleet += (fleet.empty() ? "" : ",") + std::string(type.identifier) + ":" + std::to_string(kShipCountLimit.max);
    arguments.insert(arguments.end(), {"--ships", fleet});
    arguments.insert(arguments.end(), resources.begin(), resources.end());
    return arguments;
}

// Every hand-made pocket type of both kinds, 99 groups each, and both centre
// pockets: 15 x 99 x 8 pockets of each kind and 2 in the centre, 23,762 in
// all, in 47 files. Radii run from 6000 to 20000 m, so that a zoomed picture
// has pockets of many sizes.
inline std::vector<std::string> manualLargest()
{
    std::vector<std::string> resources{"--resources", "manual"};
    const std::string most = std::to_string(kWeightLimit.max);
    for (int k = 0; k < kMaxPocketTypes; ++k) {
        const std::string asteroidRadius = std::to_string((6 + k) * 1000);
        const std::string dustRadius = std::to_string((20 - k) * 1000);
        resources.insert(resources.end(), {"--asteroid-type", "99,50,25,10," + std::to_string(k + 1) + ":" + most +
                                                                  ":" + most + ":" + asteroidRadius});
        resources.insert(resources.end(), {"--dust-type", "99,50,25," + std::to_string(k + 1) + ":" + most + ":" +
                                                              most + ":" + dustRadius});
    }
    resources.insert(resources.end(),
                     {"--center-asteroids", "99,99,99,99,99:99:20000", "--center-dust", "99,99,99,99:99:20000"});
    return resources;
}

// The automatic mode's largest counts: 120 + 120 large pockets.
inline std::vector<std::string> automaticLargest()
{
    return {"--resources", "auto:3000000:50:120:120:large:large"};
}

// The plan the maker builds from largestMapArguments(resources).
inline MapPlan largestPlanFrom(const std::vector<std::string>& resources)
{
    const MakerOptions options = parseMakerOptions(largestMapArguments(resources));
    MapPlan plan;
    resetForStartUp(plan, "/nonexistent");
    buildMapPlan(plan, options, *options.seed);
    return plan;
}

// The largest map the program allows.
inline MapPlan largestPlan()
{
    return largestPlanFrom(manualLargest());
}

// The largest automatic map: 120 + 120 large pockets, all else as largestPlan().
inline MapPlan automaticLargestPlan()
{
    return largestPlanFrom(automaticLargest());
}

}  // namespace kestrune::test
