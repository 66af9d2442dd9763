#pragma once

#include <string>

#include "plan/map_plan.h"

namespace kestrune {

// Whether this build can draw the map picture; without Qt for the target it cannot.
bool previewAvailable();

// Saves the map picture as a PNG, whole or not at all; no display is needed.
// On failure, `error` names the path and the reason.
bool savePreview(const MapPlan& plan, const std::string& path, std::string& error);

}  // namespace kestrune
