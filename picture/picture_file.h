#pragma once

#include <string>

#include "plan/map_plan.h"

namespace kestrune {

// Why a picture cannot go to the UTF-8 `path` (a folder, a device, a folder
// that does not exist or that this account may not write into), or
// nothing when it can: a regular file is replaced whole and a pipe is
// written into.
std::string pictureTargetProblem(const std::string& path);

// Saves the map picture at `path` as a PNG (or in `format`, a Qt image
// format's name such as "JPEG"), whole or not at all; no display is needed.
// On failure, `error` names the path and the reason.
bool savePictureFile(const MapPlan& plan, const std::string& path, std::string& error, const char* format = "PNG");

}  // namespace kestrune
