#include "writer/file_system.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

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

// The path as an extended-length path ("\\?\C:\..."), absolute and with
// Windows separators, which every call below takes beyond 260 characters.
std::wstring longPath(const fs::path& path)
{
    std::wstring text = path.native();
    std::replace(text.begin(), text.end(), L'/', L'\\');
    if (text.rfind(L"\\\\?\\", 0) == 0 || text.rfind(L"\\\\.\\", 0) == 0)
        return text;
    std::wstring full(std::max<std::size_t>(text.size() + MAX_PATH, 64), L'\0');
    for (;;) {
        const DWORD length = GetFullPathNameW(text.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0)
            return text;
        if (length < full.size()) {
            full.resize(length);
            break;
        }
        full.resize(length + 1);
    }
    // "\\server\share\..." becomes "\\?\UNC\server\share\...".
    if (full.rfind(L"\\\\", 0) == 0)
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

std::wstring childPath(const std::wstring& folder, const std::wstring& name)
{
    return folder.back() == L'\\' ? folder + name : folder + L'\\' + name;
}

bool isDotName(const fs::path& path)
{
    const std::wstring name = path.filename().native();
    return !name.empty() && name[0] == L'.';
}

// Errors that a file in use by another program gives for a moment: a virus
// scanner, the search indexer or a backup holding it open.
bool passing(DWORD code)
{
    return code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION;
}

constexpr auto kInUsePatience = std::chrono::milliseconds(1000);

// What an attempt that failed gave, and whether a test made it fail.
struct Outcome {
    DWORD code = 0;
    bool injected = false;
};

// Runs `attempt` (true on success) until it succeeds, fails for good, or
// `deadline` has passed; gives the last attempt's error, 0 on success. A
// test may make an attempt fail: with the error it gives `call` on `path`.
template <typename Attempt>
Outcome retryWhileInUse(const char* call, const fs::path& path, std::chrono::steady_clock::time_point deadline,
                        Attempt attempt)
{
    auto pause = std::chrono::milliseconds(10);
    for (;;) {
        Outcome outcome;
        outcome.code = static_cast<DWORD>(detail::injectedFailure(call, path));
        outcome.injected = outcome.code != 0;
        if (!outcome.injected && !attempt())
            outcome.code = GetLastError();
        if (outcome.code == 0 || !passing(outcome.code))
            return outcome;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return outcome;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(250));
    }
}

// The attributes of a path itself (a link is not followed), or 0 with `code` set.
DWORD attributesOf(const std::wstring& path, DWORD& code)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    code = attributes == INVALID_FILE_ATTRIBUTES ? GetLastError() : 0;
    return code == 0 ? attributes : 0;
}

bool missing(DWORD code)
{
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
}

// Sets or clears the hidden attribute as a name's leading dot asks; a
// failure leaves only a cosmetic difference, so it is ignored.
void markHidden(const std::wstring& path, bool hidden)
{
    DWORD code = 0;
    const DWORD attributes = attributesOf(path, code);
    if (code != 0)
        return;
    const DWORD wanted = hidden ? attributes | FILE_ATTRIBUTE_HIDDEN : attributes & ~DWORD(FILE_ATTRIBUTE_HIDDEN);
    if (wanted != attributes)
        SetFileAttributesW(path.c_str(), wanted ? wanted : FILE_ATTRIBUTE_NORMAL);
}

struct FoundEntry {
    std::wstring name;
    DWORD attributes;
    DWORD reparseTag;
};

// The entries of a folder, straight from the system: the C++ library's
// listing cannot take long paths here.
std::vector<FoundEntry> listFolder(const fs::path& folder)
{
    std::vector<FoundEntry> entries;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileExW(childPath(longPath(folder), L"*").c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND)
            return entries;
        failWith(folder, code);
    }
    for (;;) {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            entries.push_back({name, found.dwFileAttributes, found.dwReserved0});
        if (!FindNextFileW(search, &found)) {
            const DWORD code = GetLastError();
            FindClose(search);
            if (code != ERROR_NO_MORE_FILES)
                failWith(folder, code);
            return entries;
        }
    }
}

bool isLinkEntry(DWORD attributes, DWORD reparseTag)
{
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
           (reparseTag == IO_REPARSE_TAG_SYMLINK || reparseTag == IO_REPARSE_TAG_MOUNT_POINT);
}

// Deletes one file whose read-only attribute stops DeleteFileW. The file may
// have other names (a carried-over hard link): they keep the attribute.
bool deleteReadOnlyFile(const std::wstring& path, DWORD attributes)
{
    const HANDLE file = CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool otherNames = GetFileInformationByHandle(file, &info) && info.nNumberOfLinks > 1;
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = attributes & ~DWORD(FILE_ATTRIBUTE_READONLY);
    if (basic.FileAttributes == 0)
        basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    bool ok = SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic);
    FILE_DISPOSITION_INFO disposition{TRUE};
    ok = ok && SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
    const DWORD code = ok ? 0 : GetLastError();
    if (!ok || otherNames) {
        basic.FileAttributes = attributes;
        SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic);
    }
    CloseHandle(file);
    SetLastError(code);
    return ok;
}

// Removes the entry at `path` and, for a folder, everything in it.
void removeEntry(const fs::path& path, const std::wstring& native, DWORD attributes,
                 std::chrono::steady_clock::time_point deadline)
{
    DWORD code = 0;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        // A read-only folder keeps its entries on some file systems.
        if (attributes & FILE_ATTRIBUTE_READONLY)
            SetFileAttributesW(native.c_str(), attributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
        for (const FoundEntry& entry : listFolder(path))
            removeEntry(path / entry.name, childPath(native, entry.name), entry.attributes, deadline);
        code = retryWhileInUse("remove", path, deadline, [&] { return RemoveDirectoryW(native.c_str()) != 0; }).code;
    } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        // A link to a folder goes; the folder it points to stays.
        code = retryWhileInUse("remove", path, deadline, [&] { return RemoveDirectoryW(native.c_str()) != 0; }).code;
    } else {
        code = retryWhileInUse("remove", path, deadline, [&] {
                   if (DeleteFileW(native.c_str()))
                       return true;
                   return GetLastError() == ERROR_ACCESS_DENIED && (attributes & FILE_ATTRIBUTE_READONLY) &&
                          deleteReadOnlyFile(native, attributes);
               }).code;
    }
    if (code != 0 && !missing(code))
        failWith(path, code);
}

void carryOverEntry(const fs::path& from, const fs::path& to, DWORD attributes, DWORD reparseTag)
{
    const std::wstring source = longPath(from);
    const std::wstring target = longPath(to);
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        if (isLinkEntry(attributes, reparseTag))
            throw WriteError(from, "is a link to a folder; not carried over");
        if (!CreateDirectoryW(target.c_str(), nullptr))
            failWith(to, GetLastError());
        detail::traceCall("mkdir", to);
        for (const FoundEntry& entry : listFolder(from))
            carryOverEntry(from / entry.name, to / entry.name, entry.attributes, entry.reparseTag);
        flushFolder(to);
        return;
    }
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT) && CreateHardLinkW(target.c_str(), source.c_str(), nullptr)) {
        detail::traceCall("link", from, to);
        return;
    }
    if (!CopyFileExW(source.c_str(), target.c_str(), nullptr, nullptr, nullptr,
                     COPY_FILE_FAIL_IF_EXISTS | COPY_FILE_COPY_SYMLINK))
        failWith(from, GetLastError());
    detail::traceCall("copy", from, to);
    const HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    const bool flushed = file != INVALID_HANDLE_VALUE && FlushFileBuffers(file);
    const DWORD reason = flushed ? 0 : GetLastError();
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    if (!flushed)
        failWith(to, reason);
}

bool writeAll(HANDLE file, std::string_view bytes)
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

std::vector<FolderEntry> folderEntries(const fs::path& folder)
{
    std::vector<FolderEntry> entries;
    for (const FoundEntry& found : listFolder(folder)) {
        FolderEntry entry;
        entry.name = utf8Path(fs::path(found.name));
        entry.isFolder = (found.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        entry.isLink = isLinkEntry(found.attributes, found.reparseTag);
        entries.push_back(std::move(entry));
    }
    return entries;
}

PathKind pathKind(const fs::path& path, bool throughLinks)
{
    const std::wstring native = longPath(path);
    DWORD code = 0;
    const DWORD attributes = attributesOf(native, code);
    if (missing(code))
        return PathKind::Missing;
    if (code != 0)
        failWith(path, code);
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::Folder : PathKind::Other;
    if (!throughLinks)
        return PathKind::Other;
    // Opening a link opens what it points to.
    const HANDLE target =
        CreateFileW(native.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (target == INVALID_HANDLE_VALUE) {
        code = GetLastError();
        if (missing(code))
            return PathKind::Missing;
        failWith(path, code);
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(target, &info);
    code = known ? 0 : GetLastError();
    CloseHandle(target);
    if (!known)
        failWith(path, code);
    return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::Folder : PathKind::Other;
}

void makeFolder(const fs::path& folder)
{
    const std::wstring native = longPath(folder);
    if (!CreateDirectoryW(native.c_str(), nullptr))
        failWith(folder, GetLastError());
    detail::traceCall("mkdir", folder);
    if (isDotName(folder))
        markHidden(native, true);
}

UnflushedFile::UnflushedFile(fs::path path)
    : m_path(std::move(path))
    , m_handle(0)
{
    const HANDLE file =
        CreateFileW(longPath(m_path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        failWith(m_path, GetLastError());
    detail::traceCall("create", m_path);
    m_handle = reinterpret_cast<std::intptr_t>(file);
}

void UnflushedFile::append(std::string_view bytes)
{
    const HANDLE file = reinterpret_cast<HANDLE>(m_handle);
    if (!writeAll(file, bytes)) {
        const DWORD reason = GetLastError();
        CloseHandle(file);
        DeleteFileW(longPath(m_path).c_str());
        m_handle = 0;
        failWith(m_path, reason);
    }
}

UnflushedFile::~UnflushedFile()
{
    if (m_handle != 0) {
        CloseHandle(reinterpret_cast<HANDLE>(m_handle));
        DeleteFileW(longPath(m_path).c_str());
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
        DeleteFileW(longPath(m_path).c_str());
        failWith(m_path, reason);
    }
}

void flushFolder(const fs::path& folder)
{
    // A folder opened for writing, as a folder, flushes its names with FlushFileBuffers.
    const HANDLE handle = CreateFileW(longPath(folder).c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    DWORD reason = handle == INVALID_HANDLE_VALUE ? GetLastError() : 0;
    if (handle != INVALID_HANDLE_VALUE) {
        // A test may make the flush fail as a file system that cannot flush folders does.
        if (detail::injectedFailure("flush-folder", folder) != 0)
            reason = ERROR_INVALID_FUNCTION;
        else if (!FlushFileBuffers(handle))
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
    const std::wstring source = longPath(from);
    const std::wstring target = longPath(to);
    // A folder coming out of hiding is shown before it takes its name, so
    // that a write cut short leaves at worst a hidden name in sight.
    const bool hide = isDotName(to);
    if (isDotName(from) && !hide)
        markHidden(source, false);
    // Without MOVEFILE_REPLACE_EXISTING the move fails when `to` exists.
    const Outcome outcome = retryWhileInUse("rename", from, std::chrono::steady_clock::now() + kInUsePatience, [&] {
        return MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
    });
    const DWORD code = outcome.code;
    // Any other error a test gives stands for a folder that cannot be moved,
    // as on a layered file system.
    if (outcome.injected && !passing(code))
        return false;
    if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS)
        failWith(to, code);
    // Anything else is the folder being moved: held open, or not there.
    if (code != 0)
        failWith(from, code);
    if (hide)
        markHidden(target, true);
    detail::traceCall("rename", from, to);
    return true;
}

void carryOver(const fs::path& from, const fs::path& to)
{
    DWORD code = 0;
    const DWORD attributes = attributesOf(longPath(from), code);
    if (code != 0)
        failWith(from, code);
    DWORD reparseTag = 0;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        WIN32_FIND_DATAW found{};
        const HANDLE search =
            FindFirstFileExW(longPath(from).c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
        if (search != INVALID_HANDLE_VALUE) {
            reparseTag = found.dwReserved0;
            FindClose(search);
        }
    }
    carryOverEntry(from, to, attributes, reparseTag);
}

std::string removalProblem(const fs::path&)
{
    return {};
}

void removeTree(const fs::path& path)
{
    detail::traceCall("remove", path);
    const std::wstring native = longPath(path);
    DWORD code = 0;
    const DWORD attributes = attributesOf(native, code);
    if (missing(code))
        return;
    if (code != 0)
        failWith(path, code);
    removeEntry(path, native, attributes, std::chrono::steady_clock::now() + kInUsePatience);
}

std::string writerTag()
{
    return std::to_string(GetCurrentProcessId());
}

// Windows copies no running process; the caller does the work itself.
bool runInDetachedCopy(const std::function<void()>&)
{
    return false;
}

FolderLock::FolderLock(const fs::path& folder, std::chrono::milliseconds patience, const std::function<bool()>& waiting)
{
    // Without FILE_SHARE_DELETE nobody deletes the lock file while it is held.
    const fs::path file = folder / kLockFileName;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    HANDLE handle = INVALID_HANDLE_VALUE;
    for (;;) {
        // A test may make the open fail, as another program's open would.
        const DWORD injected = static_cast<DWORD>(detail::injectedFailure("open-lock", file));
        if (injected == 0)
            handle = CreateFileW(longPath(file).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (handle != INVALID_HANDLE_VALUE)
            break;
        // Writers opening the file at the same moment can meet a sharing
        // violation (Wine gives one now and then): waited out like the lock.
        const DWORD reason = injected != 0 ? injected : GetLastError();
        if (reason != ERROR_SHARING_VIOLATION || std::chrono::steady_clock::now() >= deadline ||
            (waiting && !waiting()))
            failWith(folder, reason);
        std::this_thread::sleep_for(kLockPoll);
    }
    for (auto poll = std::chrono::milliseconds(1);; poll = std::min(2 * poll, kLockPoll)) {
        OVERLAPPED start{};
        if (LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &start))
            break;
        const DWORD reason = GetLastError();
        if (reason != ERROR_LOCK_VIOLATION) {
            CloseHandle(handle);
            failWith(folder, reason);
        }
        // The first short looks wait without a word, as a writer may be just finishing.
        const bool quietly = poll < kLockPoll;
        if (std::chrono::steady_clock::now() >= deadline || (!quietly && waiting && !waiting())) {
            CloseHandle(handle);
            throw WriteError(folder, std::chrono::steady_clock::now() < deadline ? kWaitStoppedReason : kBusyReason);
        }
        std::this_thread::sleep_for(poll);
    }
    m_handle = reinterpret_cast<std::intptr_t>(handle);
}

FolderLock::~FolderLock()
{
    // Closing the handle releases the lock, as the end of the process does.
    CloseHandle(reinterpret_cast<HANDLE>(m_handle));
}

}  // namespace kestrune
