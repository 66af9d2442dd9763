#pragma once

#include <string>

#include "plan/map_plan.h"

namespace kestrune {

// The description the last step suggests: name and players, three empty
// lines, then the date as the caller formats it ("March 09, 2002").
std::string suggestedDescription(const MapPlan& plan, const std::string& dateText);

}  // namespace kestrune
