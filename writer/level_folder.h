#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "writer/file_system.h"

namespace kestrune {

// Clears what writes that were cut short left in the maps folder: a half-built
// map goes, and an old map set aside comes back unless its own replacement is
// in place. What cannot be removed is left hidden and never blocks a write;
// the text given names it, once. Call it holding the writers' lock.
std::vector<std::string> clearInterruptedWrites(const std::filesystem::path& mapsRoot);

// Builds a level folder whole in a hidden staging folder of the maps folder
// and only then puts it in place, replacing the folders it overwrites: at any
// moment the maps folder shows the old map whole or the new one whole. Every
// entry of a replaced folder that the new map does not write is carried over.
// Destroyed uncommitted, it leaves the maps folder as it was. Failures name
// the level folder, never the hidden ones.
class LevelFolder {
public:
    // `replaced`: the existing folders, as named on disk, that the new one
    // replaces; each must be one that removalProblem finds nothing in.
    LevelFolder(std::filesystem::path mapsRoot, std::string name, std::vector<std::string> replaced);
    ~LevelFolder();
    LevelFolder(const LevelFolder&) = delete;
    LevelFolder& operator=(const LevelFolder&) = delete;

    // Writes the file's bytes into the staging folder; they reach the disk
    // at the latest in commit().
    void addFile(const std::string& name, const std::string& bytes);
    // As addFile, for a file whose bytes are made a part at a time, so that
    // they never sit in memory whole: `parts` writes each part with the
    // function it is given.
    using PartWriter = std::function<void(std::string_view part)>;
    void addFileInParts(const std::string& name, const std::function<void(const PartWriter&)>& parts);
    // Puts the whole folder in place under its name, every byte and name of
    // it flushed first. The old maps it replaced wait for clearReplaced().
    void commit();
    // Removes the old maps the committed folder replaced; what cannot go is
    // left for a later write to clear, named in a note unless not `noting`
    // (the next write then names it). Never throws.
    void clearReplaced(bool noting = true);
    // Hands the old maps' removal to a copy of this process that outlives it
    // (runInDetachedCopy), to be called holding a lock that passesToCopies:
    // a copy killed at any point leaves hidden folders that the next write
    // clears. It names nothing it cannot remove; the next write does. False,
    // with nothing done, when no copy runs or an old map is not hidden (a
    // folder removed where it is stays this process's to remove).
    bool clearReplacedInCopy();
    // What the user should know of a write that succeeded: entries kept
    // under another name, old folders that could not be removed.
    const std::vector<std::string>& notes() const { return m_notes; }

private:
    void writeStaged();
    void carryOverOldEntries();
    void placeOverOld();
    void placeByCopy(const std::filesystem::path& old);
    // A fresh hidden name in the maps folder: `kind` and this writer's tag.
    std::filesystem::path hiddenPath(const std::string& kind, const std::string& suffix = "");
    // The path the user knows for a path of this write: the level folder for a hidden one.
    std::filesystem::path shownPath(const std::filesystem::path& path) const;
    [[noreturn]] void rethrowShown(const WriteError& error) const;

    std::filesystem::path m_root;
    std::string m_name;
    std::vector<std::string> m_replaced;
    std::string m_stageId;
    std::filesystem::path m_stage;
    std::vector<UnflushedFile> m_pending;
    std::vector<std::string> m_written;
    // Hidden folders holding the replaced old maps, once the new map is in place.
    std::vector<std::filesystem::path> m_outgoing;
    std::vector<std::string> m_notes;
    bool m_committed = false;
    // A set-aside old map that could not be put back needs the staging folder to say so.
    bool m_keepStage = false;
};

}  // namespace kestrune
