/*
 * Supplies the output and error streams for UTF-8 text. On Windows each handle is examined once,
 * on first use: a console gets a stream that gathers bytes, turns whole characters into UTF-16 and
 * writes them, and other handles get std::cout or std::cerr. Elsewhere the library's streams are
 * returned as they are.
 */
#include "cli/console.h"

#include <iostream>

#ifdef _WIN32
#include <streambuf>
#include <string>

#include <windows.h>
#endif

namespace kestrune {

#ifdef _WIN32

namespace {

// How many bytes at the start of `text` end on a whole UTF-8 character, so
// that a character split between two writes is shown whole.
std::size_t wholeCharacters(const std::string& text)
{
    // Steps back over continuation bytes to the last lead byte. For "a" followed by E2 82, two
    // bytes of a three-byte character, `lead` stops at 2, the length is 3 but only 2 bytes are
    // there, and the result is 1: just the "a".
    std::size_t lead = text.size();
    while (lead > 0 && text.size() - lead < 4 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80)
        --lead;
    // Empty text, or continuation bytes without a lead byte, which no later write could complete.
    if (lead == 0)
        return text.size();
    const auto first = static_cast<unsigned char>(text[lead - 1]);
    const std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    return text.size() - (lead - 1) < length ? lead - 1 : text.size();
}

// Gathers UTF-8 text and writes it to a console as UTF-16 at each line's
// end and each flush.
class ConsoleBuffer final : public std::streambuf {
public:
    explicit ConsoleBuffer(HANDLE console)
        : m_console(console)
    {
    }

protected:
    int_type overflow(int_type c) override
    {
        // An end-of-file argument carries no character and only asks for a flush.
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return sync() == 0 ? traits_type::not_eof(c) : traits_type::eof();
        const char byte = traits_type::to_char_type(c);
        m_pending += byte;
        if (byte == '\n' && sync() != 0)
            return traits_type::eof();
        return c;
    }

    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        m_pending.append(text, static_cast<std::size_t>(count));
        if (m_pending.find('\n') != std::string::npos && sync() != 0)
            return 0;
        return count;
    }

    int sync() override
    {
        const std::size_t whole = wholeCharacters(m_pending);
        if (whole == 0)
            return 0;
        // The first call only measures the UTF-16 length; the second fills the string.
        const int size = MultiByteToWideChar(CP_UTF8, 0, m_pending.data(), static_cast<int>(whole), nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(size), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, m_pending.data(), static_cast<int>(whole), wide.data(), size);
        // Erased before writing, so text that fails to go out is not repeated at the next flush.
        // The bytes of a split character stay.
        m_pending.erase(0, whole);
        // The console may take fewer units than offered; writing none counts as failure, so the
        // loop cannot run forever.
        for (std::size_t done = 0; done < wide.size();) {
            DWORD written = 0;
            if (!WriteConsoleW(m_console, wide.data() + done, static_cast<DWORD>(wide.size() - done), &written,
                               nullptr) ||
                written == 0)
                return -1;
            done += written;
        }
        return 0;
    }

private:
    HANDLE m_console;
    std::string m_pending;
};

// One standard handle: a console's own stream when it is a console, else
// the C++ library's stream of bytes.
class StandardStream {
public:
    StandardStream(DWORD which, std::ostream& bytes)
        : m_bytes(bytes)
        , m_buffer(GetStdHandle(which))
        , m_console(&m_buffer)
    {
        const HANDLE handle = GetStdHandle(which);
        DWORD mode = 0;
        // GetConsoleMode fails for a pipe or a file, which is how those are told from a console.
        m_isConsole = handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
    }
    // Brings out a last line that has no line break.
    ~StandardStream() { m_console.flush(); }
    StandardStream(const StandardStream&) = delete;
    StandardStream& operator=(const StandardStream&) = delete;

    std::ostream& stream() { return m_isConsole ? m_console : m_bytes; }

private:
    std::ostream& m_bytes;
    // Declared before m_console, whose constructor takes its address.
    ConsoleBuffer m_buffer;
    std::ostream m_console;
    bool m_isConsole = false;
};

}  // namespace

std::ostream& standardOutput()
{
    static StandardStream output(STD_OUTPUT_HANDLE, std::cout);
    return output.stream();
}

std::ostream& standardError()
{
    static StandardStream error(STD_ERROR_HANDLE, std::cerr);
    return error.stream();
}

#else

std::ostream& standardOutput()
{
    return std::cout;
}

std::ostream& standardError()
{
    return std::cerr;
}

#endif

}  // namespace kestrune
