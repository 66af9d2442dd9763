#include "writer/level_folder.h"

#include <atomic>
#include <system_error>
#include <unordered_set>

#include "writer/name_case.h"

namespace kestrune {

namespace fs = std::filesystem;

namespace {

// Hidden names in the maps folder: a level folder being built or on its way
// out, and an old level folder set aside while its replacement moves in.
const std::string kStagePrefix = ".kestrune-stage-";
const std::string kParkedPrefix = ".kestrune-parked-";
// Staging files that earlier versions kept inside a level folder.
const std::string kOldFileSuffixes[] = {".kestrune-new", ".kestrune-old"};

bool startsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

void step(const std::string& what)
{
    if (writerTestHooks().afterStep)
        writerTestHooks().afterStep(what);
}

// Every entry of a folder, by name; a folder that cannot be read throws.
std::vector<std::string> entryNames(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const FolderEntry& entry : folderEntries(folder))
        names.push_back(entry.name);
    return names;
}

void renameOver(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    fs::rename(from, to, error);
    if (error)
        throw WriteError(to, error.message());
}

// Removes what may stay for the next write to clear.
void removeIfPossible(const fs::path& path)
{
    try {
        removeTree(path);
    } catch (const WriteError&) {
    }
}

std::atomic<int> stageCount{0};

}  // namespace

WriterTestHooks& writerTestHooks()
{
    static WriterTestHooks hooks;
    return hooks;
}

void clearInterruptedWrites(const fs::path& mapsRoot)
{
    const std::vector<std::string> names = entryNames(mapsRoot);
    for (const std::string& name : names) {
        if (startsWith(name, kStagePrefix)) {
            removeTree(mapsRoot / nativePath(name));
            continue;
        }
        if (!startsWith(name, kParkedPrefix))
            continue;
        // ".kestrune-parked-<writer>-<level folder>"
        const std::size_t dash = name.find('-', kParkedPrefix.size());
        if (dash == std::string::npos)
            continue;
        const std::string original = name.substr(dash + 1);
        bool replacementInPlace = false;
        for (const std::string& other : names)
            replacementInPlace =
                replacementInPlace || (!startsWith(other, ".kestrune-") && sameNameIgnoringCase(other, original));
        const fs::path parked = mapsRoot / nativePath(name);
        if (replacementInPlace)
            removeTree(parked);
        else
            renameNoReplace(parked, mapsRoot / nativePath(original));
    }
}

LevelFolder::LevelFolder(fs::path mapsRoot, std::string name, std::vector<std::string> replaced)
    : m_root(std::move(mapsRoot))
    , m_name(std::move(name))
    , m_replaced(std::move(replaced))
{
    // The folder keeping the new map's name goes first, so that it is the one swapped.
    for (std::size_t i = 1; i < m_replaced.size(); ++i)
        if (m_replaced[i] == m_name)
            std::swap(m_replaced[0], m_replaced[i]);
    m_stage = hiddenPath();
    makeFolder(m_stage);
}

LevelFolder::~LevelFolder()
{
    if (!m_committed)
        removeIfPossible(m_stage);
}

fs::path LevelFolder::hiddenPath()
{
    return m_root / nativePath(kStagePrefix + writerTag() + "-" + std::to_string(stageCount++));
}

void LevelFolder::addFile(const std::string& name, const std::string& bytes)
{
    writeDurableFile(m_stage / nativePath(name), bytes);
    m_written.push_back(name);
    step("wrote " + name);
}

void LevelFolder::carryOverOldEntries()
{
    std::vector<std::string> present = m_written;
    const std::unordered_set<std::string> exact(m_written.begin(), m_written.end());
    for (const std::string& folder : m_replaced) {
        const fs::path old = m_root / nativePath(folder);
        for (const std::string& entry : entryNames(old)) {
            bool staleStaging = false;
            for (const std::string& suffix : kOldFileSuffixes)
                staleStaging = staleStaging || (startsWith(entry, ".") && endsWith(entry, suffix));
            if (staleStaging)
                continue;
            // Most names are the same as the new map's; only the others need case folding.
            bool taken = exact.count(entry) != 0;
            for (std::size_t i = 0; !taken && i < present.size(); ++i)
                taken = sameNameIgnoringCase(present[i], entry);
            if (taken)
                continue;
            linkOrCopyTree(old / nativePath(entry), m_stage / nativePath(entry));
            present.push_back(entry);
        }
    }
    step("carried over");
}

void LevelFolder::commit()
{
    carryOverOldEntries();
    flushFolder(m_stage);
    step("flushed staging");
    if (m_replaced.empty())
        renameNoReplace(m_stage, m_root / nativePath(m_name));
    else
        replaceOldFolders();
    m_committed = true;
    step("placed");
    // The map is in place and the user's to see: from here on nothing is a
    // failure. A name the disk has not taken yet is flushed at the next write,
    // and old maps that cannot go now are cleared by it.
    try {
        flushFolder(m_root);
    } catch (const WriteError&) {
    }
    step("flushed maps folder");
    removeIfPossible(m_stage);
    for (std::size_t i = 1; i < m_replaced.size(); ++i) {
        const fs::path trash = hiddenPath();
        try {
            renameNoReplace(m_root / nativePath(m_replaced[i]), trash);
        } catch (const WriteError&) {
            continue;
        }
        removeIfPossible(trash);
    }
    step("cleared");
}

void LevelFolder::replaceOldFolders()
{
    const fs::path old = m_root / nativePath(m_replaced[0]);
    const fs::path final = m_root / nativePath(m_name);
    if (!writerTestHooks().withoutExchange && exchangeFolders(m_stage, old)) {
        // The staging folder now holds the old map; a name that differs in
        // case takes the new map's spelling, or the swap is undone.
        try {
            step("exchanged");
            // Where the file system ignores case, the new spelling names the
            // same folder, and a plain rename changes just the case.
            std::error_code sameError;
            if (old != final && fs::equivalent(old, final, sameError))
                renameOver(old, final);
            else if (old != final)
                renameNoReplace(old, final);
        } catch (const WriteError&) {
            // Should the swap back fail too, the new map stays in place.
            try {
                exchangeFolders(m_stage, old);
            } catch (const WriteError&) {
                m_committed = true;
            }
            throw;
        }
        return;
    }
    // Two renames: the old map waits under a hidden name that says where it
    // belongs, so that a write cut short between them can put it back.
    const fs::path parked = m_root / nativePath(kParkedPrefix + writerTag() + "-" + m_replaced[0]);
    renameNoReplace(old, parked);
    try {
        step("parked");
        renameNoReplace(m_stage, final);
    } catch (const WriteError&) {
        // Should the old map not go back now, the next write puts it back.
        try {
            renameNoReplace(parked, old);
        } catch (const WriteError&) {
        }
        throw;
    }
    m_stage = parked;
}

}  // namespace kestrune
