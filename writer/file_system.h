#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#ifdef _WIN32
#include <functional>
#endif

// Every file-system call the writer makes, each in one place for each
// system: listings, folders made and removed, durable writes, folder flushes,
// folder swaps, renames that never replace, and the writers' lock. Windows
// takes them all as extended-length paths, so a maps folder deeper than the
// old 260-character limit works as any other.
namespace kestrune {

// A file or folder operation that failed: the path and the system's reason.
class WriteError : public std::runtime_error {
public:
    WriteError(const std::filesystem::path& path, const std::string& reason);
    const std::string& reason() const { return m_reason; }

private:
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

// Creates a folder and the parents it is missing; a folder there already is no failure.
void makeFolders(const std::filesystem::path& folder);

// Removes a file or a folder with everything in it; links go, what they
// point to stays. Nothing at the path is no failure. Windows clears the
// read-only attribute first and keeps it on the other names of a file.
void removeTree(const std::filesystem::path& path);

// Puts a copy of a file or a folder tree at `to`, which must not exist: hard
// links where the file system has them, copies elsewhere.
void linkOrCopyTree(const std::filesystem::path& from, const std::filesystem::path& to);

// Creates the file (it must not exist), writes the bytes, flushes them to the
// disk and closes it; on failure the file is removed again.
void writeDurableFile(const std::filesystem::path& path, const std::string& bytes);

// Flushes a folder's own entries (the names in it) to the disk.
void flushFolder(const std::filesystem::path& folder);

// Swaps two folders in one step. False when the file system cannot, with
// both left as they were; any other failure throws.
bool exchangeFolders(const std::filesystem::path& first, const std::filesystem::path& second);

// Renames a file or folder; fails when something of the new name exists.
// Windows marks a name that starts with a dot hidden, as other systems
// hide it, and waits a moment for a file that another program holds
// (scanners and indexers do, briefly), as it does for removals.
void renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

// Tells this process's staging names from those of any other writer.
std::string writerTag();

// Holds an exclusive lock on a lock file in a folder for as long as it lives.
// The system releases it when the process ends, however it ends. Waits up to
// `patience` for another holder, then throws.
class FolderLock {
public:
    FolderLock(const std::filesystem::path& folder, std::chrono::milliseconds patience);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    std::intptr_t m_handle;
};

inline constexpr char kLockFileName[] = ".kestrune-lock";

#ifdef _WIN32
// Lets a test make the renames and removals above meet a file in use.
struct FileSystemTestHooks {
    // Asked before each attempt; true makes it fail as a sharing violation.
    std::function<bool(const std::filesystem::path&)> inUse;
};
FileSystemTestHooks& fileSystemTestHooks();
#endif

}  // namespace kestrune
