#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "writer/map_writer.h"

namespace kestrune {

// The whole maker: 0 when the map was written, 1 when writing failed, 2 for
// a usage error. `oldMaps`: when an overwritten map is removed; the program
// leaves it to a copy of itself, RemovedAfterExit, as it ends right after.
int runMaker(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
             OldMaps oldMaps = OldMaps::RemovedNow);

}  // namespace kestrune
