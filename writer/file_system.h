#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

// The few file-system calls whose form differs between platforms, each in
// one place: durable writes, folder flushes, folder swaps, renames that never
// replace, and the writers' lock. Everything else uses std::filesystem.
namespace kestrune {

// A file or folder operation that failed: the path and the system's reason.
class WriteError : public std::runtime_error {
public:
    WriteError(const std::filesystem::path& path, const std::string& reason);
};

// A UTF-8 path of the map plan as a native path, and back.
std::filesystem::path nativePath(const std::string& utf8);
std::string utf8Path(const std::filesystem::path& path);

// Creates the file (it must not exist), writes the bytes, flushes them to the
// disk and closes it; on failure the file is removed again.
void writeDurableFile(const std::filesystem::path& path, const std::string& bytes);

// Flushes a folder's own entries (the names in it) to the disk.
void flushFolder(const std::filesystem::path& folder);

// Swaps two folders in one step. False when the file system cannot, with
// both left as they were; any other failure throws.
bool exchangeFolders(const std::filesystem::path& first, const std::filesystem::path& second);

// Renames a file or folder; fails when something of the new name exists.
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

}  // namespace kestrune
