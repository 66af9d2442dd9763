#pragma once

#include <string>

#include "plan/map_plan.h"

namespace kestrune {

// Whether this build can draw the map picture; without Qt for the target it cannot.
bool previewAvailable();

// Why a picture cannot go to `path` (a folder, a device), or nothing when it can.
std::string previewTargetProblem(const std::string& path);

// Saves the map picture as a PNG, whole or not at all; no display is needed.
// On failure, `error` names the path and the reason.
bool savePreview(const MapPlan& plan, const std::string& path, std::string& error);

}  // namespace kestrune
