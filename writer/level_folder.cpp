#include "writer/level_folder.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <system_error>
#include <unordered_set>
#include <utility>

#include "writer/name_case.h"
#include "writer/writer_test_hooks.h"

namespace kestrune {

namespace fs = std::filesystem;

namespace {

// Hidden names in the maps folder, each followed by "<writer>-<number>":
// a level folder being built (after a swap, the old one on its way out); an
// old level folder set aside while its replacement moves in, or a copy of one
// that could not be moved, each followed by "-<its name>"; an old level folder
// on its way out; and one that could not be removed.
const std::string kHiddenPrefix = ".kestrune-";
const std::string kStagePrefix = ".kestrune-stage-";
const std::string kParkedPrefix = ".kestrune-parked-";
const std::string kCopiedPrefix = ".kestrune-copied-";
const std::string kTrashPrefix = ".kestrune-trash-";
const std::string kLeftoverPrefix = ".kestrune-leftover-";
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

bool allDigits(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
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

bool entryExists(const fs::path& path)
{
    try {
        return pathKind(path, false) != PathKind::Missing;
    } catch (const WriteError&) {
        return false;
    }
}

// Removes a hidden folder whose map is not needed; one that will not go is
// renamed to say so and named in a note once, and later writes skip it.
// Unless `noting`, it is left as it is, for the next write to note.
void discard(const fs::path& root, const std::string& name, std::vector<std::string>& notes, bool noting = true)
{
    try {
        removeTree(root / nativePath(name));
    } catch (const WriteError& error) {
        if (startsWith(name, kLeftoverPrefix) || !noting)
            return;
        const std::string rest = name.substr(name.find('-', kHiddenPrefix.size()) + 1);
        fs::path leftover = root / nativePath(kLeftoverPrefix + rest);
        try {
            if (!renameNoReplace(root / nativePath(name), leftover))
                leftover = root / nativePath(name);
        } catch (const WriteError&) {
            leftover = root / nativePath(name);
        }
        notes.push_back("an old map could not be removed (" + utf8Path(error.path()) + ": " + error.reason() +
                        "); it is left hidden in " + utf8Path(leftover) + " and later writes skip it");
    }
}

// ".kestrune-parked-<writer>-<number>-<level folder>": the writer and number
// its staging folder had, and the level folder's name. False for other forms.
bool parseSetAside(const std::string& name, const std::string& prefix, std::string& id, std::string& folder)
{
    const std::size_t first = name.find('-', prefix.size());
    const std::size_t second = first == std::string::npos ? first : name.find('-', first + 1);
    if (second == std::string::npos || !allDigits(name.substr(prefix.size(), first - prefix.size())) ||
        !allDigits(name.substr(first + 1, second - first - 1)) || second + 1 == name.size())
        return false;
    id = name.substr(prefix.size(), second - prefix.size());
    folder = name.substr(second + 1);
    return true;
}

// Whether two entries hold the same: one file, or files of equal bytes.
bool sameContent(const fs::path& first, const fs::path& second)
{
    std::error_code error;
    if (fs::equivalent(first, second, error))
        return true;
    if (!fs::is_regular_file(fs::symlink_status(first, error)) ||
        !fs::is_regular_file(fs::symlink_status(second, error)) ||
        fs::file_size(first, error) != fs::file_size(second, error) || error)
        return false;
    std::FILE* a = std::fopen(first.string().c_str(), "rb");
    std::FILE* b = std::fopen(second.string().c_str(), "rb");
    bool same = a && b;
    for (int ca = 0, cb = 0; same && ca != EOF; same = ca == cb) {
        ca = std::fgetc(a);
        cb = std::fgetc(b);
    }
    if (a)
        std::fclose(a);
    if (b)
        std::fclose(b);
    return same;
}

// "notes (vyxDEEPSPACE2).txt": a name for an entry that a second old folder
// holds as well, free in `taken` ignoring case.
std::string keptName(const std::string& entry, const std::string& folder, const std::vector<std::string>& taken)
{
    const fs::path path = nativePath(entry);
    const std::string stem = utf8Path(path.stem());
    const std::string extension = utf8Path(path.extension());
    for (int n = 1;; ++n) {
        const std::string name =
            stem + " (" + folder + (n > 1 ? " " + std::to_string(n) : std::string()) + ")" + extension;
        bool free = true;
        for (const std::string& other : taken)
            free = free && !sameNameIgnoringCase(other, name);
        if (free)
            return name;
    }
}

std::atomic<int> hiddenCount{0};

}  // namespace

std::vector<std::string> clearInterruptedWrites(const fs::path& mapsRoot)
{
    std::vector<std::string> notes;
    const std::vector<std::string> names = entryNames(mapsRoot);
    const std::set<std::string> present(names.begin(), names.end());
    bool anyHidden = false;
    for (const std::string& name : names)
        anyHidden = anyHidden || (startsWith(name, kHiddenPrefix) && name != kLockFileName);
    if (!anyHidden)
        return notes;
    // What is removed below must not outlive, after a power cut, what made it unneeded.
    try {
        flushFolder(mapsRoot);
    } catch (const WriteError&) {
        return notes;
    }

    // An old map set aside comes back while its write's staging folder is
    // there (that write never put its map in place); once that folder is
    // gone, its replacement is in place and the old map goes.
    std::set<std::string> kept;
    for (const std::string& name : names) {
        const bool parked = startsWith(name, kParkedPrefix);
        const bool copied = startsWith(name, kCopiedPrefix);
        if (!parked && !copied)
            continue;
        std::string id;
        std::string original;
        const bool parsed = parseSetAside(name, parked ? kParkedPrefix : kCopiedPrefix, id, original);
        if (!parsed && !(parked && name.size() > kParkedPrefix.size()))
            continue;
        if (!parsed) {
            // An older form without the staging number: back only where nothing is in the way.
            original = name.substr(name.find('-', kParkedPrefix.size()) + 1);
        } else if (!present.count(kStagePrefix + id)) {
            discard(mapsRoot, name, notes);
            continue;
        }
        const fs::path setAside = mapsRoot / nativePath(name);
        const fs::path home = mapsRoot / nativePath(original);
        try {
            // A copy stands for an old map that was being removed where it is.
            if (copied && entryExists(home))
                removeTree(home);
            if (!renameNoReplace(setAside, home))
                throw WriteError(home, std::strerror(EXDEV));
            flushFolder(mapsRoot);
        } catch (const WriteError& error) {
            kept.insert(id);
            notes.push_back("an old map of " + utf8Path(home) + " could not be put back (" + error.reason() +
                            "); it is kept hidden in " + utf8Path(setAside));
        }
    }
    for (const std::string& name : names) {
        if (startsWith(name, kStagePrefix) && !kept.count(name.substr(kStagePrefix.size())))
            discard(mapsRoot, name, notes);
        else if (startsWith(name, kTrashPrefix) || startsWith(name, kLeftoverPrefix))
            discard(mapsRoot, name, notes);
    }
    return notes;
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
    m_stageId = writerTag() + "-" + std::to_string(hiddenCount++);
    m_stage = m_root / nativePath(kStagePrefix + m_stageId);
    try {
        makeFolder(m_stage);
    } catch (const WriteError& error) {
        rethrowShown(error);
    }
}

LevelFolder::~LevelFolder()
{
    m_pending.clear();
    if (!m_committed && !m_keepStage) {
        try {
            removeTree(m_stage);
        } catch (const WriteError&) {
        }
    }
    clearReplaced();
}

fs::path LevelFolder::hiddenPath(const std::string& kind, const std::string& suffix)
{
    return m_root / nativePath(kHiddenPrefix + kind + "-" + writerTag() + "-" + std::to_string(hiddenCount++) + suffix);
}

fs::path LevelFolder::shownPath(const fs::path& path) const
{
    const fs::path relative = path.lexically_relative(m_root);
    if (relative.empty() || !startsWith(utf8Path(*relative.begin()), kHiddenPrefix))
        return path;
    fs::path shown = m_root / nativePath(m_name);
    for (auto it = std::next(relative.begin()); it != relative.end(); ++it)
        shown /= *it;
    return shown;
}

void LevelFolder::rethrowShown(const WriteError& error) const
{
    throw WriteError(shownPath(error.path()), error.reason());
}

void LevelFolder::addFile(const std::string& name, const std::string& bytes)
{
    addFileInParts(name, [&](const PartWriter& write) { write(bytes); });
}

void LevelFolder::addFileInParts(const std::string& name, const std::function<void(const PartWriter&)>& parts)
{
    try {
        m_pending.emplace_back(m_stage / nativePath(name));
        UnflushedFile& file = m_pending.back();
        parts([&file](std::string_view part) { file.append(part); });
    } catch (const WriteError& error) {
        rethrowShown(error);
    }
    m_written.push_back(name);
    step("wrote " + name);
}

void LevelFolder::writeStaged()
{
    // Every file was written before the first flush, so the file system has
    // them all on their way (on a journalling one, in one commit) and the
    // flushes that follow the first mostly find their bytes on the disk.
    for (UnflushedFile& file : m_pending)
        file.flush();
    m_pending.clear();
    step("flushed files");
}

void LevelFolder::carryOverOldEntries()
{
    std::vector<std::string> present = m_written;
    const std::unordered_set<std::string> exact(m_written.begin(), m_written.end());
    // What each carried entry came from, for a second old folder that holds the same name.
    std::vector<std::pair<std::string, fs::path>> carried;
    for (const std::string& folder : m_replaced) {
        const fs::path old = m_root / nativePath(folder);
        for (const std::string& entry : entryNames(old)) {
            bool staleStaging = false;
            for (const std::string& suffix : kOldFileSuffixes)
                staleStaging = staleStaging || (startsWith(entry, ".") && endsWith(entry, suffix));
            // Most names are the same as the new map's; only the others need case folding.
            bool written = staleStaging || exact.count(entry) != 0;
            for (std::size_t i = 0; !written && i < m_written.size(); ++i)
                written = sameNameIgnoringCase(m_written[i], entry);
            if (written)
                continue;
            std::string target = entry;
            bool again = false;
            for (const auto& [name, from] : carried) {
                if (!sameNameIgnoringCase(name, entry))
                    continue;
                again = sameContent(from, old / nativePath(entry));
                if (!again) {
                    target = keptName(entry, folder, present);
                    m_notes.push_back(utf8Path(old / nativePath(entry)) + " is kept as " +
                                      utf8Path(m_root / nativePath(m_name) / nativePath(target)) + ", beside " + name +
                                      " of another old folder of this map");
                }
                break;
            }
            if (again)
                continue;
            carryOver(old / nativePath(entry), m_stage / nativePath(target));
            carried.emplace_back(target, old / nativePath(entry));
            present.push_back(target);
        }
    }
    step("carried over");
}

void LevelFolder::commit()
{
    try {
        writeStaged();
        carryOverOldEntries();
        flushFolder(m_stage);
        step("flushed staging");
        const fs::path final = m_root / nativePath(m_name);
        if (m_replaced.empty()) {
            if (!renameNoReplace(m_stage, final))
                throw WriteError(final, std::strerror(EXDEV));
            m_committed = true;
        } else {
            placeOverOld();
        }
    } catch (const WriteError& error) {
        rethrowShown(error);
    }
    step("placed");
    // The map is in place and the user's to see: from here on nothing is a
    // failure. Old folders of other spellings go out of sight first; what
    // is removed is removed only once the maps folder's names are on the
    // disk, else the next write removes it.
    for (std::size_t i = 1; i < m_replaced.size(); ++i) {
        const fs::path variant = m_root / nativePath(m_replaced[i]);
        const fs::path trash = hiddenPath("trash");
        try {
            m_outgoing.push_back(renameNoReplace(variant, trash) ? trash : variant);
        } catch (const WriteError& error) {
            m_notes.push_back("the old folder " + utf8Path(variant) + " could not be removed: " + error.reason());
        }
    }
    try {
        flushFolder(m_root);
    } catch (const WriteError&) {
        m_outgoing.clear();
    }
    step("flushed maps folder");
}

void LevelFolder::clearReplaced(bool noting)
{
    for (const fs::path& path : m_outgoing) {
        const std::string name = utf8Path(path.filename());
        if (startsWith(name, kHiddenPrefix)) {
            discard(m_root, name, m_notes, noting);
            continue;
        }
        try {
            removeTree(path);
        } catch (const WriteError& error) {
            m_notes.push_back("the old folder " + utf8Path(path) + " could not be removed: " + error.reason());
        }
    }
    if (!m_outgoing.empty())
        step("cleared");
    m_outgoing.clear();
}

bool LevelFolder::clearReplacedInCopy()
{
    for (const fs::path& path : m_outgoing)
        if (!startsWith(utf8Path(path.filename()), kHiddenPrefix))
            return false;
    if (!m_outgoing.empty() && !runInDetachedCopy([this] { clearReplaced(false); }))
        return false;
    m_outgoing.clear();
    return true;
}

void LevelFolder::placeOverOld()
{
    const fs::path old = m_root / nativePath(m_replaced[0]);
    const fs::path final = m_root / nativePath(m_name);
    if (exchangeFolders(m_stage, old)) {
        // The staging folder now holds the old map; a name that differs in
        // case takes the new map's spelling, or the swap is undone.
        try {
            step("exchanged");
            // Where the file system ignores case, the new spelling names the
            // same folder, and a plain rename changes just the case.
            std::error_code sameError;
            if (old != final && fs::equivalent(old, final, sameError)) {
                fs::rename(old, final, sameError);
                if (sameError)
                    throw WriteError(final, sameError.message());
            } else if (old != final && !renameNoReplace(old, final)) {
                throw WriteError(final, std::strerror(EXDEV));
            }
        } catch (const WriteError&) {
            // Should the swap back fail too, the new map stays in place.
            try {
                exchangeFolders(m_stage, old);
            } catch (const WriteError&) {
                m_committed = true;
            }
            throw;
        }
        m_committed = true;
        m_outgoing.push_back(m_stage);
        return;
    }
    // Two renames: the old map waits under a hidden name tied to this
    // write's staging folder, so that a write cut short between them puts
    // it back and one cut short after them removes it.
    const fs::path parked = m_root / nativePath(kParkedPrefix + m_stageId + "-" + m_replaced[0]);
    if (!renameNoReplace(old, parked)) {
        placeByCopy(old);
        return;
    }
    try {
        // The old map's new name reaches the disk before the new map takes its place.
        flushFolder(m_root);
        step("parked");
        if (!renameNoReplace(m_stage, final))
            throw WriteError(final, std::strerror(EXDEV));
    } catch (const WriteError&) {
        // The next write puts the old map back, as this write's staging folder stays.
        try {
            m_keepStage = !renameNoReplace(parked, old);
        } catch (const WriteError&) {
            m_keepStage = true;
        }
        throw;
    }
    m_committed = true;
    m_outgoing.push_back(parked);
}

void LevelFolder::placeByCopy(const fs::path& old)
{
    // The old folder cannot be moved (it is in a lower layer of a layered
    // file system): a flushed copy of it, tied to this write, stands in for it
    // while it is removed where it is and the new map moves in.
    const fs::path copying = hiddenPath("trash");
    const fs::path copied = m_root / nativePath(kCopiedPrefix + m_stageId + "-" + m_replaced[0]);
    const fs::path final = m_root / nativePath(m_name);
    try {
        carryOver(old, copying);
        if (!renameNoReplace(copying, copied))
            throw WriteError(final, std::strerror(EXDEV));
    } catch (const WriteError&) {
        try {
            removeTree(copying);
        } catch (const WriteError&) {
        }
        throw;
    }
    bool removing = false;
    try {
        flushFolder(m_root);
        step("copied old");
        removing = true;
        removeTree(old);
        flushFolder(m_root);
        step("removed old");
        if (!renameNoReplace(m_stage, final))
            throw WriteError(final, std::strerror(EXDEV));
    } catch (const WriteError&) {
        try {
            if (!removing) {
                removeTree(copied);
            } else {
                if (entryExists(old))
                    removeTree(old);
                renameNoReplace(copied, old);
            }
        } catch (const WriteError&) {
            // The next write puts the copy back, as this write's staging folder stays.
            m_keepStage = true;
        }
        throw;
    }
    m_committed = true;
    m_outgoing.push_back(copied);
}

}  // namespace kestrune
