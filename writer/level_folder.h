#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "writer/file_system.h"

namespace kestrune {

// Lets a test stop a write after any of its steps that changes the disk,
// take the path a file system without folder swaps takes, and wait less for
// another writer.
struct WriterTestHooks {
    std::function<void(const std::string& step)> afterStep;
    bool withoutExchange = false;
    // How long a writer waits for another one to finish before it gives up.
    std::chrono::milliseconds lockPatience{10000};
};
WriterTestHooks& writerTestHooks();

// Clears what writes that were cut short left in the maps folder: staging
// folders go, and an old map parked between two renames comes back unless its
// replacement is in place. Call it holding the writers' lock.
void clearInterruptedWrites(const std::filesystem::path& mapsRoot);

// Builds a level folder whole in a hidden staging folder of the maps folder
// and only then puts it in place, replacing the folders it overwrites in one
// step: at any moment the maps folder shows the old map whole or the new one
// whole. Files of a replaced folder that the new map does not write are
// carried over. Destroyed uncommitted, it leaves the maps folder as it was.
class LevelFolder {
public:
    // `replaced`: the existing folders, as named on disk, that the new one replaces.
    LevelFolder(std::filesystem::path mapsRoot, std::string name, std::vector<std::string> replaced);
    ~LevelFolder();
    LevelFolder(const LevelFolder&) = delete;
    LevelFolder& operator=(const LevelFolder&) = delete;

    // Writes the file's bytes into the staging folder.
    void addFile(const std::string& name, const std::string& bytes);
    // Puts the whole folder in place under its name.
    void commit();

private:
    void carryOverOldEntries();
    void replaceOldFolders();
    // A fresh hidden name in the maps folder, for a map being built or on its way out.
    std::filesystem::path hiddenPath();

    std::filesystem::path m_root;
    std::string m_name;
    std::vector<std::string> m_replaced;
    std::filesystem::path m_stage;
    std::vector<std::string> m_written;
    bool m_committed = false;
};

}  // namespace kestrune
