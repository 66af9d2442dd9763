#include "writer/file_system.h"

namespace kestrune {

namespace fs = std::filesystem;

WriteError::WriteError(const fs::path& path, const std::string& reason)
    : std::runtime_error(utf8Path(path) + ": " + reason)
    , m_reason(reason)
{
}

// A u8string holds UTF-8 on every system; Windows turns it into its wide names.
fs::path nativePath(const std::string& utf8)
{
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8Path(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace kestrune
