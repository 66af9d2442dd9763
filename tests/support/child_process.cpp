/*
 * Starts, kills and waits for child processes, through Win32 calls on Windows and through fork,
 * exec and waitpid elsewhere. The constructor starts the child at once and keeps a process handle
 * or pid, or else a start error. kill and wait then act only while a started child has not been
 * waited for; wait stores the status and sets m_waited, so it may be called again. The destructor
 * uses the same flag to end and collect a child that a test left running.
 */
#include "support/child_process.h"

#include <cstdio>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace kestrune::test {

#ifdef _WIN32

namespace {

// The first call measures and the second fills. Passing the byte count instead of -1 keeps a
// terminating zero out of the result, and empty text gives size 0 and an empty string.
std::wstring wide(const std::string& utf8)
{
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), size);
    return text;
}

// One argument as the C runtime splits a command line: quoted, with the
// backslashes before a quote doubled.
void appendQuoted(std::wstring& line, const std::wstring& argument)
{
    line += L'"';
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are literal unless a quote follows them. Two before a plain letter stay two,
        // while one before a quote becomes three: the doubled backslash and one more that escapes
        // the quote.
        line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    // Backslashes at the end stand before the closing quote, so they are doubled too; otherwise a
    // folder argument ending in one would escape that quote and run into the next argument.
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::filesystem::path& errorFile, ChildOutput output)
{
    std::wstring line;
    appendQuoted(line, wide(program));
    for (const std::string& argument : arguments) {
        line += L' ';
        appendQuoted(line, wide(argument));
    }
    // The TRUE makes the handles opened with this inheritable; without it the child could not use
    // them as its standard handles.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE nul =
        CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
    // With no file, or one that cannot be created, this stays INVALID_HANDLE_VALUE and the child
    // gets the test's own error output below.
    HANDLE errors = errorFile.empty() ? INVALID_HANDLE_VALUE
                                      : CreateFileW(errorFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                                    CREATE_ALWAYS, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output == ChildOutput::Inherited ? GetStdHandle(STD_OUTPUT_HANDLE) : nul;
    startup.hStdError = errors != INVALID_HANDLE_VALUE ? errors : GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION created{};
    // CreateProcessW may write into its command line, so it gets the writable buffer of `line`,
    // not a constant string.
    const auto start = [&] {
        return CreateProcessW(wide(program).c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                              &created) != 0;
    };
    bool started = start();
    // Wine under load now and then cannot map a new process's shared data
    // and gives ERROR_INTERNAL_ERROR; that start alone is tried once more.
    if (!started && GetLastError() == ERROR_INTERNAL_ERROR) {
        std::fprintf(stderr,
                     "%s: CreateProcessW failed with error 1359 (ERROR_INTERNAL_ERROR: Wine could not start it); "
                     "starting it once more\n",
                     program.c_str());
        started = start();
    }
    if (started) {
        // The thread handle is not needed; the process handle is kept for kill and wait and closed
        // by the destructor.
        CloseHandle(created.hThread);
        m_process = created.hProcess;
    } else {
        m_startError = program + ": CreateProcessW failed with error " + std::to_string(GetLastError());
    }
    // The child holds its own inherited copies, so these are closed whether or not it started.
    for (HANDLE handle : {nul, errors})
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
}

ChildProcess::~ChildProcess()
{
    if (!m_process)
        return;
    if (!m_waited) {
        kill();
        wait();
    }
    CloseHandle(m_process);
}

bool ChildProcess::started() const
{
    return m_process != nullptr;
}

void ChildProcess::kill()
{
    if (m_process && !m_waited)
        TerminateProcess(m_process, 255);
}

int ChildProcess::wait()
{
    if (m_process && !m_waited) {
        WaitForSingleObject(m_process, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(m_process, &code);
        // 255 is the code that kill and killThisProcess end a process with, so it is given as -1,
        // as a signal is on the other systems. A program that itself exits with 255 gives -1 as
        // well.
        m_status = code == 255 ? -1 : static_cast<int>(code);
        m_waited = true;
    }
    return m_status;
}

int runInForkedCopy(const std::function<int()>&)
{
    throw std::logic_error("this system cannot fork; check kForkAvailable first");
}

void killThisProcess()
{
    TerminateProcess(GetCurrentProcess(), 255);
    ExitProcess(255);
}

int runInEnvironment(const std::string&, const std::vector<std::string>&, const std::vector<std::string>&,
                     const std::filesystem::path&, const std::filesystem::path&, int)
{
    throw std::logic_error("this system cannot fork; check kForkAvailable first");
}

int systemExitStatus(int result)
{
    return result;
}

bool runningAsRoot()
{
    return false;
}

bool makeFifo(const std::filesystem::path&)
{
    return false;
}

void releaseFifoReader(const std::filesystem::path&) {}

#else

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::filesystem::path& errorFile, ChildOutput output)
{
    // The array points into `program` and `arguments` without copying them, and execv needs the
    // null pointer at its end.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    m_pid = ::fork();
    if (m_pid < 0)
        m_startError = program + ": fork failed";
    // In the child, execv returns only when it fails. The child then leaves with 127, so a program
    // that cannot be run still counts as started and shows up as status 127 from wait. _exit keeps
    // the copy from running the test's exit handlers or flushing its buffers a second time.
    if (m_pid == 0) {
        if (output == ChildOutput::Discarded)
            ::dup2(::open("/dev/null", O_WRONLY), STDOUT_FILENO);
        if (!errorFile.empty())
            ::dup2(::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
}

ChildProcess::~ChildProcess()
{
    if (m_pid > 0 && !m_waited) {
        kill();
        wait();
    }
}

bool ChildProcess::started() const
{
    return m_pid > 0;
}

void ChildProcess::kill()
{
    // Once waited for, the pid may be given to another process, so no signal is sent after that.
    if (m_pid > 0 && !m_waited)
        ::kill(m_pid, SIGKILL);
}

int ChildProcess::wait()
{
    if (m_pid > 0 && !m_waited) {
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        m_waited = true;
    }
    return m_status;
}

int runInForkedCopy(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(body());
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void killThisProcess()
{
    ::kill(::getpid(), SIGKILL);
    ::_exit(255);
}

int runInEnvironment(const std::string& program, const std::vector<std::string>& arguments,
                     const std::vector<std::string>& environment, const std::filesystem::path& workingFolder,
                     const std::filesystem::path& output, int uid)
{
    const pid_t child = ::fork();
    if (child == 0) {
        // The folder is entered first, so relative paths of the output and the program are taken
        // from there. A failed set-up step exits with 126 and a failed execve with 127.
        if (::chdir(workingFolder.c_str()) != 0)
            ::_exit(126);
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
        // The user changes after the output is opened, so the new user needs no right to create
        // that file.
        if (uid >= 0 && ::setuid(static_cast<uid_t>(uid)) != 0)
            ::_exit(126);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> env;
        for (const std::string& variable : environment)
            env.push_back(const_cast<char*>(variable.c_str()));
        env.push_back(nullptr);
        ::execve(program.c_str(), argv.data(), env.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

int systemExitStatus(int result)
{
    return WIFEXITED(result) ? WEXITSTATUS(result) : 128;
}

bool runningAsRoot()
{
    return ::getuid() == 0;
}

bool makeFifo(const std::filesystem::path& path)
{
    return ::mkfifo(path.c_str(), 0600) == 0;
}

// With a reader waiting, this open lets the reader's own open finish, and the close right after
// gives it the end of the file. O_NONBLOCK makes the open fail at once instead of waiting when
// there is no reader.
void releaseFifoReader(const std::filesystem::path& path)
{
    ::close(::open(path.c_str(), O_WRONLY | O_NONBLOCK));
}

#endif

}  // namespace kestrune::test
