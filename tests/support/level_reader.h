#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "plan/map_plan.h"

namespace kestrune::test {

// Reads a written level folder back, line by line, and compares what each
// line says with the map plan it was written from: numbers as numbers
// (positions to two decimals), names read back from the game's code page,
// and the description's lines with the lines given. Gives one text per
// mismatch or line that does not parse; none when the folder says exactly
// what the plan holds. Exact bytes are the writer's own tests' to check.
std::vector<std::string> roundTripMismatches(const MapPlan& plan, const std::vector<std::string>& descriptionLines,
                                             const std::filesystem::path& folder);

}  // namespace kestrune::test
