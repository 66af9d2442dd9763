#include "writer/file_system.h"

#include <mutex>

#include "writer/writer_test_hooks.h"

namespace kestrune {

namespace fs = std::filesystem;

WriteError::WriteError(const fs::path& path, const std::string& reason)
    : std::runtime_error(utf8Path(path) + ": " + reason)
    , m_path(path)
    , m_reason(reason)
{
}

// A u8string holds UTF-8 on every system; Windows turns it into its wide names.
fs::path nativePath(const std::string& utf8)
{
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8Path(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

void writeDurableFile(const fs::path& path, const std::string& bytes)
{
    UnflushedFile file(path);
    file.append(bytes);
    file.flush();
}

WriterTestHooks& writerTestHooks()
{
    static WriterTestHooks hooks;
    return hooks;
}

namespace detail {

void traceCall(const std::string& call, const fs::path& first, const fs::path& second)
{
    // Files are flushed from several threads at once.
    static std::mutex oneAtATime;
    if (writerTestHooks().onCall) {
        const std::lock_guard<std::mutex> lock(oneAtATime);
        writerTestHooks().onCall(call, first, second);
    }
}

int injectedFailure(const std::string& call, const fs::path& path)
{
    return writerTestHooks().failCall ? writerTestHooks().failCall(call, path) : 0;
}

}  // namespace detail

}  // namespace kestrune
