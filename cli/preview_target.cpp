#include "cli/preview_file.h"

#include <filesystem>
#include <system_error>

#include "writer/file_system.h"

namespace kestrune {

namespace fs = std::filesystem;

std::string previewTargetProblem(const std::string& path)
{
    // A regular file is replaced whole and a pipe is written into; anything
    // else (a folder, a device) is no place for a picture and is left alone.
    std::error_code error;
    const fs::file_status status = fs::status(nativePath(path), error);
    if (error && error != std::errc::no_such_file_or_directory)
        return path + ": " + error.message();
    if (fs::exists(status) && !fs::is_regular_file(status) && !fs::is_fifo(status))
        return path + ": is not a regular file; not replaced";
    return {};
}

}  // namespace kestrune
