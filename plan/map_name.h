#pragma once

#include <string>

#include "plan/limits.h"
#include "plan/utf8.h"

namespace kestrune {

// The one rule for a map name, in the wizard's name box and on the maker's
// command line alike.

// The characters a map name refuses: "!" to "/", ":" to "@", "[" to "`" and
// "{" to "~", the control characters (below 32, DEL, U+0080 to U+009F) and
// U+FFFD, which stands for text that was lost and is never a name's own.
// Letters, digits, the blank and every other code pass.
constexpr bool mapNameAccepts(char32_t code)
{
    if (code < 32 || (code >= 0x7F && code <= 0x9F) || code == 0xFFFD)
        return false;
    return !((code >= 33 && code <= 47) || (code >= 58 && code <= 64) || (code >= 91 && code <= 96) ||
             (code >= 123 && code <= 126));
}

// Whether the text is a map name: well-formed UTF-8 of 1 to kMaxMapNameLength
// characters (code points), each of them accepted. Two names are compared as
// the writer compares folder names (writer/name_case.h).
inline bool isMapName(const std::string& utf8)
{
    const std::optional<std::u32string> codes = decodeUtf8(utf8);
    if (!codes || codes->empty() || codes->size() > static_cast<std::size_t>(kMaxMapNameLength))
        return false;
    for (char32_t code : *codes)
        if (!mapNameAccepts(code))
            return false;
    return true;
}

}  // namespace kestrune
