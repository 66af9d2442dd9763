#pragma once

#include <string>
#include <vector>

#include "plan/map_plan.h"
#include "writer/level_folder.h"

namespace kestrune {

// Every pocket, crystal, slipgate end and start patch, one object per line.
std::vector<std::string> resourceSphereLines(const MapPlan& plan);
// A player's mothership and starting fleet, at the start point.
std::vector<std::string> mothershipSphereLines(const MapPlan& plan, int player);
std::string mothershipFileName(int player);

void writeResourceSphere(const MapPlan& plan, LevelFolder& folder);
void writeMothershipSpheres(const MapPlan& plan, LevelFolder& folder);

}  // namespace kestrune
