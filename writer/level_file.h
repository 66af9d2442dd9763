#pragma once

#include "plan/map_plan.h"
#include "writer/level_folder.h"

namespace kestrune {

// Floors the three sizes in the plan, then writes <mapFolderName>.level: its
// 32 + players lines name the map, its sphere files, size, look and music.
void writeLevelFile(MapPlan& plan, LevelFolder& folder);

}  // namespace kestrune
