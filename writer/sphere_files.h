#pragma once

#include "plan/map_plan.h"
#include "writer/level_folder.h"

namespace kestrune {

// "Resources.missphere": every pocket, crystal, slipgate end and start patch,
// one object per line.
void writeResourceSphere(const MapPlan& plan, LevelFolder& folder);
// "Mothership_<p>.missphere" per player: the mothership and the starting
// fleet, at the player's start point.
void writeMothershipSpheres(const MapPlan& plan, LevelFolder& folder);

}  // namespace kestrune
