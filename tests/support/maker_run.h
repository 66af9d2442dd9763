#pragma once

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/maker.h"
#include "writer/file_system.h"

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

// Waits until no writer holds the maps folder: a maker that has ended may
// have left the removal of an old map to a copy of itself.
inline void waitForWriters(const std::filesystem::path& maps)
{
    const FolderLock lock(maps, std::chrono::seconds(10));
}

}  // namespace kestrune::test
