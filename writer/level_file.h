#pragma once

#include "plan/map_plan.h"
#include "writer/level_folder.h"

namespace kestrune {

// Writes <mapFolderName>.level: its 32 + players lines name the map, its
// sphere files, size (each axis rounded down to whole metres, as
// makeUniverseSizeWhole leaves the plan), look and music.
void writeLevelFile(const MapPlan& plan, LevelFolder& folder);

// Rounds the plan's three sizes down to whole metres, as the level file holds them.
void makeUniverseSizeWhole(MapPlan& plan);

}  // namespace kestrune
