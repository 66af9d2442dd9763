/*
 * Compares two names by letting Windows do the upper-casing: equal bytes match at once, otherwise
 * both names are turned into UTF-16 and compared.
 */
#include "writer/name_case.h"

#include <windows.h>

#include "plan/utf8.h"

namespace kestrune {

namespace {

std::wstring wide(const std::string& utf8)
{
    // The first call only measures; an empty name measures 0 and stays empty.
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), size);
    return text;
}

}  // namespace

// The file system's own rule: an ordinal comparison after the system's
// upper-casing of every letter.
bool sameNameIgnoringCase(const std::string& first, const std::string& second)
{
    if (first == second)
        return true;
    // Conversion replaces malformed bytes, so two different broken names could otherwise come out
    // equal.
    if (!isWellFormedUtf8(first) || !isWellFormedUtf8(second))
        return false;
    const std::wstring a = wide(first);
    const std::wstring b = wide(second);
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

}  // namespace kestrune
