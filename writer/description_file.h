#pragma once

#include <string>
#include <vector>

#include "writer/level_folder.h"

namespace kestrune {

// Each line of the description behind the 20-character prefix, an empty
// line, then the font, colour and drop shadow.
std::vector<std::string> descriptionFileLines(const std::string& description);

void writeDescriptionFile(const std::string& description, LevelFolder& folder);

}  // namespace kestrune
