#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "plan/map_plan.h"

namespace kestrune::test {

// Reads a written level folder back, line by line, and compares every line
// with the map plan it was written from: counts, positions to two decimals,
// mixes and names. Gives one text per mismatch or line that does not parse;
// none when the folder says exactly what the plan holds.
std::vector<std::string> roundTripMismatches(const MapPlan& plan, const std::string& description,
                                             const std::filesystem::path& folder);

}  // namespace kestrune::test
