#pragma once

#ifndef _WIN32
#include <csignal>

#include <sys/resource.h>
#endif

namespace kestrune::test {

// While it lives, writes past `bytes` in this process fail as on a full disk,
// even for root. Windows has no such per-process limit.
class FileSizeLimit {
public:
#ifdef _WIN32
    static constexpr bool kSupported = false;
    explicit FileSizeLimit(unsigned long long) {}
#else
    static constexpr bool kSupported = true;
    explicit FileSizeLimit(unsigned long long bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tight = m_previous;
        tight.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &tight);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
#endif
public:
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
};

}  // namespace kestrune::test
