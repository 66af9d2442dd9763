#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrune {

// A file or folder operation that failed: the path and the system's reason.
class WriteError : public std::runtime_error {
public:
    WriteError(const std::filesystem::path& path, const std::string& reason);
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// A UTF-8 path of the map plan as a native path.
std::filesystem::path nativePath(const std::string& utf8);
std::string utf8Path(const std::filesystem::path& path);

// Stages every file of a level folder beside its final name, one file at a
// time, and only then puts them all in place: a failure anywhere leaves each
// file that was there before as it was, and no temporary file behind.
class LevelFolder {
public:
    explicit LevelFolder(std::filesystem::path folder);
    ~LevelFolder();
    LevelFolder(const LevelFolder&) = delete;
    LevelFolder& operator=(const LevelFolder&) = delete;

    const std::filesystem::path& folder() const { return m_folder; }

    // Writes the lines, each ended by CR LF, to a temporary file.
    void addFile(const std::string& name, const std::vector<std::string>& lines);
    // Renames every staged file over its final name, or none of them.
    void commit();

private:
    struct Staged {
        std::filesystem::path temporary;
        std::filesystem::path final;
        std::filesystem::path backup;
        bool hadOld = false;
    };
    void discardStaged();

    std::filesystem::path m_folder;
    std::vector<Staged> m_staged;
};

}  // namespace kestrune
