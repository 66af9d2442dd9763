#pragma once

#include <string>

#include "plan/map_plan.h"

namespace kestrune {

// Whether this build can draw the map picture; without Qt for the target it
// cannot. Where the picture is a module, this loads it.
bool previewAvailable();

// Whether this build has the map picture, without loading it: for the usage
// text, which must not cost a start of the picture's libraries.
bool previewBuilt();

// Why a picture cannot go to `path` (a folder, a device), or nothing when it can.
std::string previewTargetProblem(const std::string& path);

// Saves the map picture as a PNG, whole or not at all; no display is needed.
// On failure, `error` names the path and the reason.
bool savePreview(const MapPlan& plan, const std::string& path, std::string& error);

}  // namespace kestrune
