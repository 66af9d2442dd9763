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
    // The picture is saved after the map: a folder that is not there fails now.
    const fs::path folder = nativePath(path).parent_path();
    if (!fs::exists(status) && !folder.empty() && !fs::is_directory(fs::status(folder, error)))
        return path + ": " + (error ? error.message() : std::string("its folder does not exist"));
    return {};
}

}  // namespace kestrune
