#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/maker.h"

namespace kestrune::test {

// The maker run in the test's own process: its exit status and what it printed.
struct MakerRun {
    int status;
    std::string out;
    std::string err;
};

inline MakerRun make(const std::vector<std::string>& arguments)
{
    std::ostringstream out;
    std::ostringstream err;
    const int status = runMaker(arguments, out, err);
    return {status, out.str(), err.str()};
}

}  // namespace kestrune::test
