#include "writer/file_system.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "writer/writer_test_hooks.h"

namespace kestrune {

namespace fs = std::filesystem;

namespace {

constexpr auto kLockPoll = std::chrono::milliseconds(20);
constexpr std::size_t kCopyChunk = std::size_t{1} << 20;

[[noreturn]] void failWith(const fs::path& path, int error)
{
    throw WriteError(path, std::strerror(error));
}

// True, with errno set, when a test makes this call fail.
bool injected(const char* call, const fs::path& path)
{
    const int error = detail::injectedFailure(call, path);
    if (error != 0)
        errno = error;
    return error != 0;
}

bool writeAll(int fd, const char* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Flushes a file's bytes and closes it; false, with errno set, when either fails.
bool flushAndClose(int fd, const fs::path& path)
{
    bool ok = !injected("flush-file", path) && ::fdatasync(fd) == 0;
    int reason = ok ? 0 : errno;
    if (ok)
        detail::traceCall("flush-file", path);
    // A close can report a write the system could not finish (a network file system).
    const bool closed = ::close(fd) == 0 && !injected("close", path);
    if (!closed && ok) {
        ok = false;
        reason = errno;
    }
    errno = reason;
    return ok;
}

// Entries of a folder, by name, without "." and "..".
std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().native());
    if (error)
        throw WriteError(folder, error.message());
    return names;
}

// The owner where the system lets this account keep it, else the group
// alone where it may; a copy of another account's file is this account's.
void keepOwner(const fs::path& path, const struct stat& from)
{
    if (::lchown(path.c_str(), from.st_uid, from.st_gid) != 0)
        (void)::lchown(path.c_str(), static_cast<uid_t>(-1), from.st_gid);
}

void keepTimes(const fs::path& path, const struct stat& from)
{
    const timespec times[2] = {from.st_atim, from.st_mtim};
    (void)::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// Copies the data of a regular file, leaving its holes as holes.
bool copyData(int in, int out, off_t size)
{
    std::vector<char> buffer(kCopyChunk);
    off_t at = 0;
    while (at < size) {
        off_t data = ::lseek(in, at, SEEK_DATA);
        if (data < 0 && errno == ENXIO)
            break;  // only a hole is left
        if (data < 0)
            data = at;  // no hole lookup on this file system: everything is data
        off_t hole = ::lseek(in, data, SEEK_HOLE);
        if (hole < 0)
            hole = size;
        for (at = data; at < hole;) {
            const ssize_t n = ::pread(in, buffer.data(),
                                      std::min<std::size_t>(buffer.size(), static_cast<std::size_t>(hole - at)), at);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return false;
            if (n == 0)
                break;
            if (::lseek(out, at, SEEK_SET) < 0 || !writeAll(out, buffer.data(), static_cast<std::size_t>(n)))
                return false;
            at += n;
        }
        at = std::max(at, hole);
    }
    return ::ftruncate(out, size) == 0;
}

void copyFile(const fs::path& from, const fs::path& to, const struct stat& status)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (in < 0)
        failWith(from, errno);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        const int reason = errno;
        ::close(in);
        failWith(to, reason);
    }
    detail::traceCall("copy", from, to);
    bool ok = copyData(in, out, status.st_size);
    int reason = errno;
    ::close(in);
    if (ok) {
        if (::fchown(out, status.st_uid, status.st_gid) != 0)
            (void)::fchown(out, static_cast<uid_t>(-1), status.st_gid);
        ok = ::fchmod(out, status.st_mode & 07777) == 0;
        reason = errno;
        const timespec times[2] = {status.st_atim, status.st_mtim};
        (void)::futimens(out, times);
    }
    if (ok) {
        ok = flushAndClose(out, to);
        reason = errno;
    } else {
        ::close(out);
    }
    if (!ok) {
        ::unlink(to.c_str());
        failWith(to, reason);
    }
}

// A copy of an entry that is no folder and could not be linked.
void copyEntry(const fs::path& from, const fs::path& to, const struct stat& status)
{
    if (S_ISREG(status.st_mode)) {
        copyFile(from, to, status);
        return;
    }
    if (S_ISLNK(status.st_mode)) {
        std::vector<char> target(static_cast<std::size_t>(status.st_size) + 1);
        const ssize_t n = ::readlink(from.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<std::size_t>(n) >= target.size())
            failWith(from, n < 0 ? errno : ENAMETOOLONG);
        if (::symlink(std::string(target.data(), static_cast<std::size_t>(n)).c_str(), to.c_str()) != 0)
            failWith(to, errno);
    } else if (::mknod(to.c_str(), status.st_mode, status.st_rdev) != 0) {
        // A pipe, a socket's name or a device: a new node of the same kind.
        failWith(to, errno);
    }
    detail::traceCall("copy", from, to);
    keepOwner(to, status);
    keepTimes(to, status);
}

// Errors of link() after which a copy can still carry the entry over.
bool copyingHelps(int error)
{
    return error == EXDEV || error == EPERM || error == EMLINK || error == ENOTSUP || error == EOPNOTSUPP ||
           error == EACCES || error == ENOSYS;
}

void carryEntry(const fs::path& from, const fs::path& to)
{
    struct stat status {};
    if (::lstat(from.c_str(), &status) != 0)
        failWith(from, errno);
    if (S_ISDIR(status.st_mode)) {
        // Writable while it is filled; its own mode once it is full.
        if (::mkdir(to.c_str(), 0700) != 0)
            failWith(to, errno);
        detail::traceCall("mkdir", to);
        for (const std::string& name : namesIn(from))
            carryEntry(from / name, to / name);
        keepOwner(to, status);
        if (::chmod(to.c_str(), status.st_mode & 07777) != 0)
            failWith(to, errno);
        keepTimes(to, status);
        flushFolder(to);
        return;
    }
    if (!injected("link", from) && ::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0) == 0) {
        detail::traceCall("link", from, to);
        return;
    }
    if (!copyingHelps(errno))
        failWith(from, errno);
    copyEntry(from, to, status);
}

bool ownedHere(const struct stat& status)
{
    return status.st_uid == ::geteuid();
}

// Whether this account may empty the folder, as it is or once removeTree has
// made it writable.
bool mayEmpty(const fs::path& folder, const struct stat& status)
{
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK | R_OK, AT_EACCESS) == 0 || ownedHere(status);
}

std::string problemUnder(const fs::path& path, const struct stat& parent)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return utf8Path(path) + ": " + std::strerror(errno);
    // In a folder with the sticky bit only an entry's owner or the folder's removes it.
    if ((parent.st_mode & S_ISVTX) && ::geteuid() != 0 && !ownedHere(status) && !ownedHere(parent))
        return utf8Path(path) + ": belongs to another account";
    if (!S_ISDIR(status.st_mode))
        return {};
    if (!mayEmpty(path, status))
        return utf8Path(path) + ": " + std::strerror(EACCES);
    std::error_code error;
    fs::directory_iterator it(path, error);
    if (error)
        return utf8Path(path) + ": " + error.message();
    for (fs::directory_iterator end; !error && it != end; it.increment(error))
        if (std::string problem = problemUnder(it->path(), status); !problem.empty())
            return problem;
    return error ? utf8Path(path) + ": " + error.message() : std::string();
}

void removeEntry(const fs::path& path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        if (errno == ENOENT)
            return;
        failWith(path, errno);
    }
    if (S_ISDIR(status.st_mode)) {
        if (::faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK | R_OK, AT_EACCESS) != 0 && ownedHere(status))
            (void)::chmod(path.c_str(), (status.st_mode & 07777) | S_IRWXU);
        for (const std::string& name : namesIn(path))
            removeEntry(path / name);
        if (::rmdir(path.c_str()) != 0)
            failWith(path, errno);
    } else if (::unlink(path.c_str()) != 0) {
        failWith(path, errno);
    }
}

}  // namespace

UnflushedFile::UnflushedFile(fs::path path)
    : m_path(std::move(path))
    , m_handle(-1)
{
    const int fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        failWith(m_path, errno);
    detail::traceCall("create", m_path);
    m_handle = fd;
}

void UnflushedFile::append(std::string_view bytes)
{
    const int fd = static_cast<int>(m_handle);
    if (!writeAll(fd, bytes.data(), bytes.size())) {
        const int reason = errno;
        ::close(fd);
        ::unlink(m_path.c_str());
        m_handle = -1;
        failWith(m_path, reason);
    }
#ifdef SYNC_FILE_RANGE_WRITE
    // Starts writing the bytes out now, while the next ones are made; the
    // flush then mostly waits for what is already on its way.
    (void)::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}

UnflushedFile::~UnflushedFile()
{
    if (m_handle >= 0) {
        ::close(static_cast<int>(m_handle));
        ::unlink(m_path.c_str());
    }
}

UnflushedFile::UnflushedFile(UnflushedFile&& other) noexcept
    : m_path(std::move(other.m_path))
    , m_handle(std::exchange(other.m_handle, -1))
{
}

void UnflushedFile::flush()
{
    const int fd = static_cast<int>(std::exchange(m_handle, -1));
    if (!flushAndClose(fd, m_path)) {
        const int reason = errno;
        ::unlink(m_path.c_str());
        failWith(m_path, reason);
    }
}

std::vector<FolderEntry> folderEntries(const fs::path& folder)
{
    std::vector<FolderEntry> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        FolderEntry entry;
        entry.name = utf8Path(it->path().filename());
        // A broken link is no folder.
        std::error_code kindError;
        entry.isFolder = it->is_directory(kindError);
        if (kindError && kindError != std::errc::no_such_file_or_directory)
            throw WriteError(it->path(), kindError.message());
        std::error_code linkError;
        entry.isLink = it->is_symlink(linkError);
        if (linkError)
            throw WriteError(it->path(), linkError.message());
        entries.push_back(std::move(entry));
    }
    if (error)
        throw WriteError(folder, error.message());
    return entries;
}

PathKind pathKind(const fs::path& path, bool throughLinks)
{
    std::error_code error;
    const fs::file_status status = throughLinks ? fs::status(path, error) : fs::symlink_status(path, error);
    if (error && error != std::errc::no_such_file_or_directory)
        throw WriteError(path, error.message());
    if (!fs::exists(status))
        return PathKind::Missing;
    return fs::is_directory(status) ? PathKind::Folder : PathKind::Other;
}

void makeFolder(const fs::path& folder)
{
    if (::mkdir(folder.c_str(), 0777) != 0)
        failWith(folder, errno);
    detail::traceCall("mkdir", folder);
}

void flushFolder(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        failWith(folder, errno);
    const bool ok = !injected("flush-folder", folder) && ::fsync(fd) == 0;
    const int reason = errno;
    ::close(fd);
    // Some file systems cannot flush a folder; their names are then as safe as they get.
    if (!ok && reason != EINVAL && reason != ENOTSUP)
        failWith(folder, reason);
    detail::traceCall(ok ? "flush-folder" : "flush-folder-unsupported", folder);
}

bool exchangeFolders(const fs::path& first, const fs::path& second)
{
#ifdef RENAME_EXCHANGE
    if (!injected("exchange", second) &&
        ::renameat2(AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(), RENAME_EXCHANGE) == 0) {
        detail::traceCall("exchange", first, second);
        return true;
    }
    // EXDEV: a folder of a layered file system's lower layer, which it cannot move.
    if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP || errno == EXDEV)
        return false;
    failWith(second, errno);
#else
    (void)first;
    (void)second;
    return false;
#endif
}

bool renameNoReplace(const fs::path& from, const fs::path& to)
{
    if (injected("rename", from)) {
        if (errno == EXDEV)
            return false;
        failWith(to, errno);
    }
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        detail::traceCall("rename", from, to);
        return true;
    }
    if (errno == EXDEV)
        return false;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        failWith(to, errno);
#endif
    // Without the flag, a check just before the rename; the writers' lock keeps
    // other writers of Kestrune out of that gap.
    std::error_code error;
    if (fs::exists(fs::symlink_status(to, error)))
        failWith(to, EEXIST);
    if (error && error != std::errc::no_such_file_or_directory)
        throw WriteError(to, error.message());
    if (::rename(from.c_str(), to.c_str()) != 0) {
        if (errno == EXDEV)
            return false;
        failWith(to, errno);
    }
    detail::traceCall("rename", from, to);
    return true;
}

void carryOver(const fs::path& from, const fs::path& to)
{
    carryEntry(from, to);
}

std::string removalProblem(const fs::path& path)
{
    struct stat parent {};
    if (::stat(path.parent_path().c_str(), &parent) != 0)
        return utf8Path(path.parent_path()) + ": " + std::strerror(errno);
    return problemUnder(path, parent);
}

void removeTree(const fs::path& path)
{
    detail::traceCall("remove", path);
    removeEntry(path);
}

std::string writerTag()
{
    return std::to_string(::getpid());
}

namespace {

// Whether this process runs one thread; false when that cannot be read.
bool singleThreaded()
{
    std::FILE* status = std::fopen("/proc/self/status", "re");
    if (!status)
        return false;
    char line[256];
    long threads = 0;
    while (threads == 0 && std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "Threads:", 8) == 0)
            threads = std::strtol(line + 8, nullptr, 10);
    std::fclose(status);
    return threads == 1;
}

}  // namespace

bool runInDetachedCopy(const std::function<void()>& work)
{
    // A copy of a process with other threads would hold whatever locks they held.
    if (injected("fork", fs::path()) || !singleThreaded())
        return false;
    const pid_t child = ::fork();
    if (child != 0)
        return child > 0;
    ::setsid();
    const int null = ::open("/dev/null", O_RDWR);
    for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream)
        if (null < 0 || ::dup2(null, stream) < 0)
            ::close(stream);
    if (null > STDERR_FILENO)
        ::close(null);
    work();
    // Neither this process's exit handlers nor its buffered output are the copy's.
    ::_exit(0);
}

namespace {

// A lock file beside the level folders, for file systems that lock no
// folder. It is opened for writing where this account may, as a network file
// system (NFS) locks only files open for writing; elsewhere read access is
// enough, so another account's lock file does not keep this one out. After
// locking, the file must still be the one of that name, or it was deleted
// meanwhile and the lock is taken again on its successor.
int openLockFile(const fs::path& folder)
{
    const fs::path file = folder / kLockFileName;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EACCES)
        fd = ::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        failWith(folder, errno);
    return fd;
}

bool stillNamed(int fd, const fs::path& folder)
{
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::stat((folder / kLockFileName).c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace

FolderLock::FolderLock(const fs::path& folder, std::chrono::milliseconds patience, const std::function<bool()>& waiting)
{
    // The lock is on the maps folder itself: no file that anyone could
    // delete or own, and any account that may read the folder may take it.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        failWith(folder, errno);
    bool onFile = false;
    auto poll = std::chrono::milliseconds(1);
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (!injected("flock", onFile ? folder / kLockFileName : folder) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (!onFile || stillNamed(fd, folder))
                break;
            ::close(fd);
            fd = openLockFile(folder);
            continue;
        }
        const int reason = errno;
        if (reason == EINTR)
            continue;
        if (reason != EWOULDBLOCK && !onFile) {
            ::close(fd);
            fd = openLockFile(folder);
            onFile = true;
            continue;
        }
        if (reason != EWOULDBLOCK) {
            ::close(fd);
            failWith(folder, reason);
        }
        // The first short looks wait without a word: a writer that is just
        // finishing (removing an old map, say) is not worth a message.
        const bool quietly = poll < kLockPoll;
        const bool goOn = std::chrono::steady_clock::now() < deadline && (quietly || !waiting || waiting());
        if (!goOn) {
            ::close(fd);
            throw WriteError(folder, std::chrono::steady_clock::now() < deadline ? kWaitStoppedReason : kBusyReason);
        }
        std::this_thread::sleep_for(poll);
        poll = std::min(2 * poll, kLockPoll);
    }
    m_handle = fd;
    m_passesToCopies = !onFile;
}

FolderLock::~FolderLock()
{
    ::close(static_cast<int>(m_handle));
}

}  // namespace kestrune
