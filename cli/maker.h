#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/maker_options.h"
#include "plan/map_plan.h"

namespace kestrune {

// Runs the wizard's seven steps on the plan as the options choose them, with
// the draws the wizard makes for the same choices.
void buildMap(MapPlan& plan, const MakerOptions& options);

// The whole maker: 0 when the map was written, 1 when writing failed, 2 for
// a usage error.
int runMaker(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace kestrune
