#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

// For tests only: lets them follow and disturb a write. No program sets these.
namespace kestrune {

struct WriterTestHooks {
    // After each step of a write that changes the disk; may throw or end the process.
    std::function<void(const std::string& step)> afterStep;
    // Each call that changes or flushes the disk, as it is made: the call's
    // name ("create", "flush-file", "flush-folder", "mkdir", "rename",
    // "exchange", "link", "copy", "remove", ...) and its paths.
    std::function<void(const std::string& call, const std::filesystem::path& first,
                       const std::filesystem::path& second)>
        onCall;
    // Makes a call fail as a file system would: the error number to give the
    // call of that name on that path, or 0 to let it run.
    std::function<int(const std::string& call, const std::filesystem::path& path)> failCall;
    // How long a writer waits for another one to finish before it gives up.
    std::chrono::milliseconds lockPatience{10000};
};
WriterTestHooks& writerTestHooks();

namespace detail {
// The file-system layer's side of the hooks: report a call, and ask whether
// it is to fail (the error number, or 0).
void traceCall(const std::string& call, const std::filesystem::path& first, const std::filesystem::path& second = {});
int injectedFailure(const std::string& call, const std::filesystem::path& path);
}  // namespace detail

}  // namespace kestrune
