#pragma once

#include <string>
#include <vector>

namespace kestrune::test {

// Another program run by a test, its standard output discarded: started at
// once, killed or waited for. Each system starts, kills and waits in its own way.
class ChildProcess {
public:
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const;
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
    bool m_waited = false;
    int m_status = -1;
};

}  // namespace kestrune::test
