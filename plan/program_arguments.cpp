/*
 * Turns the command line into UTF-8 strings and checks paths given in it, with one pair of
 * functions for Windows and another for other systems. On Windows the wide command line is split
 * afresh and main()'s own arguments are ignored; elsewhere argv is copied and a path passes
 * through unchanged.
 */
#include "plan/program_arguments.h"

#ifdef _WIN32
#include <algorithm>

#include <windows.h>

#include <shellapi.h>
#endif

namespace kestrune {

#ifdef _WIN32

namespace {

std::string utf8(const wchar_t* text)
{
    // The length -1 makes the size count the closing null: "maps" gives 5, and pop_back() drops
    // the null again. Empty text gives 1 and a failed conversion 0, and both end as an empty
    // string.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return {};
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
    bytes.pop_back();
    return bytes;
}

}  // namespace

std::vector<std::string> programArguments(int, char**)
{
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; wide && i < count; ++i)
        arguments.push_back(utf8(wide[i]));
    // The list and its strings are one block, so a single call frees them, after utf8() has copied
    // each.
    LocalFree(wide);
    return arguments;
}

std::string pathArgument(const std::string& option, const std::string& value)
{
    // For C:\Maps" --seed 5 the message suggests C:\Maps, the part before the quote.
    const std::size_t quote = value.find('"');
    if (quote != std::string::npos) {
        const std::string path = value.substr(0, quote);
        throw UsageError(option + ": '" + value +
                         "' holds a quote, which no Windows path can: a backslash just "
                         "before a closing quote (\\\") makes the quote part of the text and takes the arguments "
                         "after it along; end the path without its last backslash (\"" +
                         path + "\") or double it (\"" + path + "\\\\\")");
    }
    std::string native = value;
    std::replace(native.begin(), native.end(), '/', '\\');
    return native;
}

#else

std::vector<std::string> programArguments(int argc, char** argv)
{
    return std::vector<std::string>(argv + 1, argv + argc);
}

std::string pathArgument(const std::string&, const std::string& value)
{
    return value;
}

#endif

}  // namespace kestrune
