#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Every call the writer makes on the file system, each in one place for each
// system: listings, folders made, durable writes, folder flushes, folder
// swaps, renames that never replace, carrying entries over, removing trees,
// and the writers' lock. Windows takes every path as an extended-length path
// (the C++ library's own listing there cannot), so maps folders deeper than
// the old 260-character limit work as any other; it marks names that start
// with a dot hidden, as other systems hide them; and it waits about a second
// for a file or folder that another program holds (a scanner, an indexer)
// before a rename or removal fails, naming what is held.
namespace kestrune {

// A file or folder operation that failed: the path and the system's reason.
class WriteError : public std::runtime_error {
public:
    WriteError(const std::filesystem::path& path, const std::string& reason);
    const std::filesystem::path& path() const { return m_path; }
    const std::string& reason() const { return m_reason; }

private:
    std::filesystem::path m_path;
    std::string m_reason;
};

// A UTF-8 path of the map plan as a native path, and back.
std::filesystem::path nativePath(const std::string& utf8);
std::string utf8Path(const std::filesystem::path& path);

// One name in a folder; links are not followed, but a link to a folder
// counts as a folder too.
struct FolderEntry {
    std::string name;  // UTF-8
    bool isFolder = false;
    bool isLink = false;  // a symbolic link, or on Windows a junction
};

// Every entry of a folder; a folder that cannot be read throws.
std::vector<FolderEntry> folderEntries(const std::filesystem::path& folder);

enum class PathKind { Missing, Folder, Other };

// What a path names, through links when `throughLinks` (a broken link is
// then Missing), else the link itself (Other).
PathKind pathKind(const std::filesystem::path& path, bool throughLinks = true);

// Creates a folder; fails when anything of that name exists.
void makeFolder(const std::filesystem::path& folder);

// A new file whose bytes are written but not yet known to be on the disk.
// Writing many files first and flushing them afterwards lets the system
// write them out together. Destroyed unflushed, it closes and removes the file.
class UnflushedFile {
public:
    // Creates the file, empty; it must not exist.
    explicit UnflushedFile(std::filesystem::path path);
    ~UnflushedFile();
    UnflushedFile(UnflushedFile&& other) noexcept;
    UnflushedFile& operator=(UnflushedFile&&) = delete;
    UnflushedFile(const UnflushedFile&) = delete;
    UnflushedFile& operator=(const UnflushedFile&) = delete;

    // Writes bytes after those written; on failure the file is removed and
    // every later call but the destructor is an error.
    void append(std::string_view bytes);

    // Flushes the bytes to the disk and closes the file; a failure of either
    // removes the file and throws.
    void flush();

private:
    std::filesystem::path m_path;
    std::intptr_t m_handle;
};

// Creates the file (it must not exist), writes the bytes, flushes them to the
// disk and closes it; on failure the file is removed again.
void writeDurableFile(const std::filesystem::path& path, const std::string& bytes);

// Flushes a folder's own entries (the names in it) to the disk.
void flushFolder(const std::filesystem::path& folder);

// Swaps two folders in one step. False when the file system cannot (no such
// call, or the folders are in different layers of a layered file system),
// with both left as they were; any other failure throws.
bool exchangeFolders(const std::filesystem::path& first, const std::filesystem::path& second);

// Renames a file or folder; fails when something of the new name exists.
// False when the file system cannot move it within its folder (a folder of a
// lower layer of a layered file system), with nothing changed.
bool renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

// Makes `to` (which must not exist) hold what `from` holds: every entry
// kind, subfolders with their modes, files as hard links where the system
// allows, else as copies that keep holes, owner and times where it lets them.
// Every file copied and every folder made is flushed; `to`'s own folder is
// the caller's to flush.
void carryOver(const std::filesystem::path& from, const std::filesystem::path& to);

// Why this account could not remove the whole tree at `path` (naming the
// entry in the way), or nothing when it can. Folders of its own that are
// read-only count as removable: removeTree makes them writable first.
std::string removalProblem(const std::filesystem::path& path);

// Removes a tree, making read-only folders of this account writable first.
// Throws naming what could not be removed.
void removeTree(const std::filesystem::path& path);

// Tells this process's staging names from those of any other writer.
std::string writerTag();

// Runs `work` in a copy of this process that this one need not wait for, and
// returns true once the copy runs; false, with `work` not run, where the
// system makes no such copy (Windows), while other threads run here, or when
// the copy could not be made. The copy has a session of its own and its
// standard streams on the null device, so neither a terminal's signals nor a
// reader of this process's output wait for it; it holds what this process
// holds open (a FolderLock that passesToCopies) until `work` returns and it ends.
bool runInDetachedCopy(const std::function<void()>& work);

// Holds the writers' exclusive lock on a maps folder for as long as it lives.
// The system releases it when the process ends, however it ends; deleting a
// file in the folder does not end it. While another writer holds it, waits up
// to `patience`: a few short looks over the first 30 ms or so, then one about
// every 20 ms, each calling `waiting`, which returns false to stop waiting.
// Throws, naming the folder, when it gives up.
class FolderLock {
public:
    FolderLock(const std::filesystem::path& folder, std::chrono::milliseconds patience,
               const std::function<bool()>& waiting = {});
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Whether a copy made by runInDetachedCopy holds the lock on until it
    // ends: a lock on the maps folder itself does; one on a lock file may not
    // (a network file system locks it for one process only), nor on Windows.
    bool passesToCopies() const { return m_passesToCopies; }

private:
    std::intptr_t m_handle;
    bool m_passesToCopies = false;
};

// The message of a lock not taken because another writer holds it, and of a
// wait the user ended.
inline constexpr char kBusyReason[] =
    "another Kestrune is writing a map into this folder; try again when it has finished";
inline constexpr char kWaitStoppedReason[] = "the wait for another Kestrune writing into this folder was cancelled";

// Where the lock needs a file of its own (Windows), its name in the maps folder.
inline constexpr char kLockFileName[] = ".kestrune-lock";

}  // namespace kestrune
