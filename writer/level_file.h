#pragma once

#include <string>
#include <vector>

#include "plan/map_plan.h"
#include "writer/level_folder.h"

namespace kestrune {

// The level file's 32 + players lines; the sizes as they stand in the plan.
std::vector<std::string> levelFileLines(const MapPlan& plan);

// Floors the three sizes in the plan, then writes <mapFolderName>.level.
void writeLevelFile(MapPlan& plan, LevelFolder& folder);

}  // namespace kestrune
