#include "writer/file_system.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrune {

namespace fs = std::filesystem;

namespace {

constexpr auto kLockPoll = std::chrono::milliseconds(20);

[[noreturn]] void failWith(const fs::path& path, int error)
{
    throw WriteError(path, std::strerror(error));
}

bool writeAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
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

}  // namespace

std::vector<FolderEntry> folderEntries(const fs::path& folder)
{
    std::vector<FolderEntry> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        FolderEntry entry;
        entry.name = utf8Path(it->path().filename());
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
}

void makeFolders(const fs::path& folder)
{
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        throw WriteError(folder, error.message());
}

void removeTree(const fs::path& path)
{
    std::error_code error;
    fs::remove_all(path, error);
    if (error)
        throw WriteError(path, error.message());
}

void linkOrCopyTree(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    fs::copy(from, to,
             fs::copy_options::recursive | fs::copy_options::create_hard_links | fs::copy_options::copy_symlinks,
             error);
    if (!error)
        return;
    std::error_code ignored;
    fs::remove_all(to, ignored);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    if (error)
        throw WriteError(from, error.message());
}

void writeDurableFile(const fs::path& path, const std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        failWith(path, errno);
    bool ok = writeAll(fd, bytes) && ::fdatasync(fd) == 0;
    int reason = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        reason = errno;
    }
    if (!ok) {
        ::unlink(path.c_str());
        failWith(path, reason);
    }
}

void flushFolder(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        failWith(folder, errno);
    const bool ok = ::fsync(fd) == 0;
    const int reason = errno;
    ::close(fd);
    // Some file systems cannot flush a folder; their names are then as safe as they get.
    if (!ok && reason != EINVAL && reason != ENOTSUP)
        failWith(folder, reason);
}

bool exchangeFolders(const fs::path& first, const fs::path& second)
{
#ifdef RENAME_EXCHANGE
    if (::renameat2(AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(), RENAME_EXCHANGE) == 0)
        return true;
    if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP)
        return false;
    failWith(second, errno);
#else
    (void)first;
    (void)second;
    return false;
#endif
}

void renameNoReplace(const fs::path& from, const fs::path& to)
{
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return;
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
    if (::rename(from.c_str(), to.c_str()) != 0)
        failWith(to, errno);
}

std::string writerTag()
{
    return std::to_string(::getpid());
}

FolderLock::FolderLock(const fs::path& folder, std::chrono::milliseconds patience)
{
    const fs::path file = folder / kLockFileName;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        failWith(file, errno);
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        if (reason == EINTR)
            continue;
        if (reason != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            if (reason == EWOULDBLOCK)
                throw WriteError(folder,
                                 "another Kestrune is writing a map into this folder; try again when it has finished");
            failWith(file, reason);
        }
        std::this_thread::sleep_for(kLockPoll);
    }
    m_handle = fd;
}

FolderLock::~FolderLock()
{
    ::close(static_cast<int>(m_handle));
}

}  // namespace kestrune
