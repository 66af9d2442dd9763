#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace kestrune {

// The whole maker: 0 when the map was written, 1 when writing failed, 2 for
// a usage error.
int runMaker(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace kestrune
