#include "writer/file_system.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include <windows.h>

#include "writer/writer_test_hooks.h"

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

UnflushedFile::UnflushedFile(fs::path path, const std::string& bytes)
    : m_path(std::move(path))
    , m_handle(0)
{
    const HANDLE file =
        CreateFileW(m_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        failWith(m_path, GetLastError());
    detail::traceCall("create", m_path);
    if (!writeAll(file, bytes)) {
        const DWORD reason = GetLastError();
        CloseHandle(file);
        DeleteFileW(m_path.c_str());
        failWith(m_path, reason);
    }
    m_handle = reinterpret_cast<std::intptr_t>(file);
}

UnflushedFile::~UnflushedFile()
{
    if (m_handle != 0) {
        CloseHandle(reinterpret_cast<HANDLE>(m_handle));
        DeleteFileW(m_path.c_str());
    }
}

UnflushedFile::UnflushedFile(UnflushedFile&& other) noexcept
    : m_path(std::move(other.m_path))
    , m_handle(std::exchange(other.m_handle, 0))
{
}

void UnflushedFile::flush()
{
    const HANDLE file = reinterpret_cast<HANDLE>(std::exchange(m_handle, 0));
    // A failure a test makes is reported as a device error.
    bool ok = detail::injectedFailure("flush-file", m_path) == 0 && FlushFileBuffers(file);
    DWORD reason = ok ? 0 : GetLastError() ? GetLastError() : ERROR_IO_DEVICE;
    if (ok)
        detail::traceCall("flush-file", m_path);
    const bool closed = CloseHandle(file) != 0;
    if ((!closed || detail::injectedFailure("close", m_path) != 0) && ok) {
        ok = false;
        reason = closed ? ERROR_IO_DEVICE : GetLastError();
    }
    if (!ok) {
        DeleteFileW(m_path.c_str());
        failWith(m_path, reason);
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
    detail::traceCall(reason == 0 ? "flush-folder" : "flush-folder-unsupported", folder);
}

bool exchangeFolders(const fs::path&, const fs::path&)
{
    // Windows cannot swap two folders in one step; the writer takes two renames.
    return false;
}

bool renameNoReplace(const fs::path& from, const fs::path& to)
{
    // A test may make a folder unmovable, as on a layered file system.
    if (detail::injectedFailure("rename", from) != 0)
        return false;
    // Without MOVEFILE_REPLACE_EXISTING the move fails when `to` exists.
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH))
        failWith(to, GetLastError());
    detail::traceCall("rename", from, to);
    return true;
}

void carryOver(const fs::path& from, const fs::path& to)
{
    // Files as hard links where the volume has them, else as copies, each
    // copy flushed; folders are made and filled the same way.
    std::error_code error;
    if (fs::is_directory(fs::symlink_status(from, error))) {
        fs::create_directory(to, error);
        if (error)
            throw WriteError(to, error.message());
        for (fs::directory_iterator it(from, error), end; !error && it != end; it.increment(error))
            carryOver(it->path(), to / it->path().filename());
        if (error)
            throw WriteError(from, error.message());
        flushFolder(to);
        return;
    }
    if (CreateHardLinkW(to.c_str(), from.c_str(), nullptr)) {
        detail::traceCall("link", from, to);
        return;
    }
    if (!CopyFileW(from.c_str(), to.c_str(), TRUE))
        failWith(from, GetLastError());
    detail::traceCall("copy", from, to);
    const HANDLE file = CreateFileW(to.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    const bool flushed = file != INVALID_HANDLE_VALUE && FlushFileBuffers(file);
    const DWORD reason = flushed ? 0 : GetLastError();
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    if (!flushed)
        failWith(to, reason);
}

std::string removalProblem(const fs::path&)
{
    return {};
}

void removeTree(const fs::path& path)
{
    detail::traceCall("remove", path);
    std::error_code error;
    fs::remove_all(path, error);
    if (error)
        throw WriteError(path, error.message());
}

std::string writerTag()
{
    return std::to_string(GetCurrentProcessId());
}

FolderLock::FolderLock(const fs::path& folder, std::chrono::milliseconds patience, const std::function<bool()>& waiting)
{
    // Without FILE_SHARE_DELETE nobody deletes the lock file while it is held.
    const fs::path file = folder / kLockFileName;
    const HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        failWith(folder, GetLastError());
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        OVERLAPPED start{};
        if (LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &start))
            break;
        const DWORD reason = GetLastError();
        if (reason != ERROR_LOCK_VIOLATION) {
            CloseHandle(handle);
            failWith(folder, reason);
        }
        if (std::chrono::steady_clock::now() >= deadline || (waiting && !waiting())) {
            CloseHandle(handle);
            throw WriteError(folder, std::chrono::steady_clock::now() < deadline ? kWaitStoppedReason : kBusyReason);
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
