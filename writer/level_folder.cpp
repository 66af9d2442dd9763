#include "writer/level_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace kestrune {

namespace fs = std::filesystem;

namespace {

// Hidden names beside a file: its new contents, and its old ones until all are in place.
const std::string kNewSuffix = ".kestrune-new";
const std::string kOldSuffix = ".kestrune-old";

}  // namespace

WriteError::WriteError(const fs::path& path, const std::string& reason)
    : std::runtime_error(utf8Path(path) + ": " + reason)
    , m_path(path)
{
}

fs::path nativePath(const std::string& utf8)
{
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8Path(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

LevelFolder::LevelFolder(fs::path folder)
    : m_folder(std::move(folder))
{
    // Staging files of a write that was cut short (the program killed) go first.
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_folder, error)) {
        const std::string name = utf8Path(entry.path().filename());
        const auto endsWith = [&name](const std::string& end) {
            return name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
        };
        if (name.front() == '.' && (endsWith(kNewSuffix) || endsWith(kOldSuffix))) {
            std::error_code ignored;
            fs::remove(entry.path(), ignored);
        }
    }
}

LevelFolder::~LevelFolder()
{
    discardStaged();
}

namespace {

[[noreturn]] void failWithErrno(const fs::path& path)
{
    throw WriteError(path, std::strerror(errno));
}

std::FILE* openForWriting(const fs::path& path)
{
#ifdef _WIN32
    return _wfopen(path.c_str(), L"wb");
#else
    return std::fopen(path.c_str(), "wb");
#endif
}

// Writes, flushes to the disk and closes; a failure removes the file again.
void writeWholeFile(const fs::path& path, const std::string& bytes)
{
    std::FILE* file = openForWriting(path);
    if (!file)
        failWithErrno(path);
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (ok)
        ok = std::fflush(file) == 0;
#ifndef _WIN32
    if (ok)
        ok = ::fdatasync(fileno(file)) == 0;
#endif
    int reason = ok ? 0 : errno;
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        reason = errno;
    }
    if (!ok) {
        std::error_code ignored;
        fs::remove(path, ignored);
        throw WriteError(path, std::strerror(reason));
    }
}

}  // namespace

void LevelFolder::addFile(const std::string& name, const std::vector<std::string>& lines)
{
    Staged staged;
    staged.final = m_folder / nativePath(name);
    staged.temporary = m_folder / nativePath("." + name + kNewSuffix);
    staged.backup = m_folder / nativePath("." + name + kOldSuffix);

    std::error_code error;
    if (fs::is_directory(staged.final, error))
        throw WriteError(staged.final, std::strerror(EISDIR));

    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    writeWholeFile(staged.temporary, bytes);
    m_staged.push_back(staged);
}

void LevelFolder::commit()
{
    std::size_t done = 0;
    std::error_code error;
    for (; done < m_staged.size(); ++done) {
        Staged& staged = m_staged[done];
        staged.hadOld = fs::exists(staged.final, error);
        // The old file keeps a second name until every file is in place, and
        // its own name always holds either the old or the new file whole.
        if (staged.hadOld) {
            fs::remove(staged.backup, error);
            fs::create_hard_link(staged.final, staged.backup, error);
            if (error)
                fs::copy_file(staged.final, staged.backup, fs::copy_options::overwrite_existing, error);
            if (error)
                break;
        }
        fs::rename(staged.temporary, staged.final, error);
        if (error)
            break;
    }
    if (!error) {
        for (const Staged& staged : m_staged) {
            std::error_code ignored;
            if (staged.hadOld)
                fs::remove(staged.backup, ignored);
        }
        m_staged.clear();
        return;
    }
    // Put back every file that had been replaced, newest first.
    const fs::path failed = m_staged[done].final;
    const std::string reason = error.message();
    if (m_staged[done].hadOld) {
        std::error_code ignored;
        fs::remove(m_staged[done].backup, ignored);
    }
    while (done > 0) {
        const Staged& staged = m_staged[--done];
        std::error_code ignored;
        if (staged.hadOld)
            fs::rename(staged.backup, staged.final, ignored);
        else
            fs::remove(staged.final, ignored);
    }
    discardStaged();
    throw WriteError(failed, reason);
}

void LevelFolder::discardStaged()
{
    for (const Staged& staged : m_staged) {
        std::error_code ignored;
        fs::remove(staged.temporary, ignored);
    }
    m_staged.clear();
}

}  // namespace kestrune
