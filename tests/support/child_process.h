#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kestrune::test {

// Where a child's standard output goes: nowhere, or where the test's goes
// (a console the test runs in, say).
enum class ChildOutput { Discarded, Inherited };

// Another program run by a test, its standard output discarded unless asked
// otherwise and its errors, when a file is given, written there: started at
// once, killed or waited for. Each system starts, kills and waits in its own way.
class ChildProcess {
public:
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const std::filesystem::path& errorFile = {}, ChildOutput output = ChildOutput::Discarded);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const;
    // Why the program did not start, when it did not.
    const std::string& startError() const { return m_startError; }
    // Ends the program at once, as a crash or a power cut would.
    void kill();
    // The exit status once the program has ended; -1 when it was killed or crashed.
    int wait();

private:
#ifdef _WIN32
    void* m_process = nullptr;
#else
    int m_pid = -1;
#endif
    std::string m_startError;
    bool m_waited = false;
    int m_status = -1;
};

// Whether this system can copy a running process (fork); Windows cannot.
#ifdef _WIN32
inline constexpr bool kForkAvailable = false;
#else
inline constexpr bool kForkAvailable = true;
#endif

// Runs `body` in a copy of this process and returns the exit status it
// returns, or -1 when the copy was killed. Only where kForkAvailable.
int runInForkedCopy(const std::function<int()>& body);

// Ends this process at once, as a crash or a power cut would.
[[noreturn]] void killThisProcess();

// Runs a program with exactly the environment given, in `workingFolder`, as
// the user `uid` when it is not negative, its output and errors both going to
// `output`; gives its exit status, 128 when it did not exit. Only where kForkAvailable.
int runInEnvironment(const std::string& program, const std::vector<std::string>& arguments,
                     const std::vector<std::string>& environment, const std::filesystem::path& workingFolder,
                     const std::filesystem::path& output, int uid = -1);

// The exit status of a command from what std::system returned.
int systemExitStatus(int result);

bool runningAsRoot();

// Makes a named pipe; false where the system has none in its file system.
bool makeFifo(const std::filesystem::path& path);
// Lets a reader still waiting for a writer of the pipe go, with nothing read.
void releaseFifoReader(const std::filesystem::path& path);

}  // namespace kestrune::test
