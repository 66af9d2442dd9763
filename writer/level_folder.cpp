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
        ok = ::fsync(fileno(file)) == 0;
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
    staged.temporary = m_folder / nativePath("." + name + ".kestrune-new");
    staged.backup = m_folder / nativePath("." + name + ".kestrune-old");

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
        if (staged.hadOld) {
            fs::rename(staged.final, staged.backup, error);
            if (error)
                break;
        }
        fs::rename(staged.temporary, staged.final, error);
        if (error) {
            if (staged.hadOld) {
                std::error_code ignored;
                fs::rename(staged.backup, staged.final, ignored);
            }
            break;
        }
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
