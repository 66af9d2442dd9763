#pragma once

#include "plan/map_plan.h"
#include "writer/level_folder.h"

namespace kestrune {

// Ast<i>.dist and Dust<i>.dist per pocket set, Type<k>.dist per start patch class.
void writeDistributionFiles(const MapPlan& plan, LevelFolder& folder);

}  // namespace kestrune
