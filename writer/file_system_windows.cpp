#include "writer/file_system.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include <windows.h>

namespace kestrune {

namespace fs = std::filesystem;

namespace {

constexpr auto kLockPoll = std::chrono::milliseconds(20);

// The system's own text for an error code, as UTF-8 without the line break.
std::string systemMessage(DWORD code)
{
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message;
    if (length > 0) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
        message.resize(static_cast<std::size_t>(size));
        WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), message.data(), size, nullptr, nullptr);
    }
    LocalFree(text);
    while (!message.empty() &&
           (message.back() == '\n' || message.back() == '\r' || message.back() == ' ' || message.back() == '.'))
        message.pop_back();
    return message.empty() ? "system error " + std::to_string(code) : message;
}

[[noreturn]] void failWith(const fs::path& path, DWORD code)
{
    throw WriteError(path, systemMessage(code));
}

bool writeAll(HANDLE file, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr))
            return false;
        if (written == 0) {
            SetLastError(ERROR_DISK_FULL);
            return false;
        }
        done += written;
    }
    return true;
}

}  // namespace

void writeDurableFile(const fs::path& path, const std::string& bytes)
{
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        failWith(path, GetLastError());
    bool ok = writeAll(file, bytes) && FlushFileBuffers(file);
    DWORD reason = ok ? 0 : GetLastError();
    if (!CloseHandle(file) && ok) {
        ok = false;
        reason = GetLastError();
    }
    if (!ok) {
        DeleteFileW(path.c_str());
        failWith(path, reason);
    }
}

void flushFolder(const fs::path& folder)
{
    // A folder opened for writing, as a folder, flushes its names with FlushFileBuffers.
    const HANDLE handle = CreateFileW(folder.c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    DWORD reason = handle == INVALID_HANDLE_VALUE ? GetLastError() : 0;
    if (handle != INVALID_HANDLE_VALUE) {
        if (!FlushFileBuffers(handle))
            reason = GetLastError();
        CloseHandle(handle);
    }
    // Where a folder cannot be opened so or flushed, its renames were written
    // through (MOVEFILE_WRITE_THROUGH), which is as safe as its names get.
    if (reason != 0 && reason != ERROR_ACCESS_DENIED && reason != ERROR_INVALID_FUNCTION &&
        reason != ERROR_INVALID_PARAMETER && reason != ERROR_NOT_SUPPORTED)
        failWith(folder, reason);
}

bool exchangeFolders(const fs::path&, const fs::path&)
{
    // Windows cannot swap two folders in one step; the writer takes two renames.
    return false;
}

void renameNoReplace(const fs::path& from, const fs::path& to)
{
    // Without MOVEFILE_REPLACE_EXISTING the move fails when `to` exists.
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH))
        failWith(to, GetLastError());
}

std::string writerTag()
{
    return std::to_string(GetCurrentProcessId());
}

FolderLock::FolderLock(const fs::path& folder, std::chrono::milliseconds patience)
{
    const fs::path file = folder / kLockFileName;
    const HANDLE handle =
        CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        failWith(file, GetLastError());
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        OVERLAPPED start{};
        if (LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &start))
            break;
        const DWORD reason = GetLastError();
        if (reason != ERROR_LOCK_VIOLATION || std::chrono::steady_clock::now() >= deadline) {
            CloseHandle(handle);
            if (reason == ERROR_LOCK_VIOLATION)
                throw WriteError(folder,
                                 "another Kestrune is writing a map into this folder; try again when it has finished");
            failWith(file, reason);
        }
        std::this_thread::sleep_for(kLockPoll);
    }
    m_handle = reinterpret_cast<std::intptr_t>(handle);
}

FolderLock::~FolderLock()
{
    // Closing the handle releases the lock, as the end of the process does.
    CloseHandle(reinterpret_cast<HANDLE>(m_handle));
}

}  // namespace kestrune
