#pragma once

#include "plan/limits.h"

namespace kestrune {

// The characters a map name refuses: "!" to "/", ":" to "@", "[" to "`" and
// "{" to "~". Letters, digits, the blank and every code above the control
// characters pass; no control character (below 32, DEL, U+0080 to U+009F)
// enters a name.
constexpr bool mapNameAccepts(char32_t code)
{
    if (code < 32 || (code >= 0x7F && code <= 0x9F))
        return false;
    return !((code >= 33 && code <= 47) || (code >= 58 && code <= 64) || (code >= 91 && code <= 96) ||
             (code >= 123 && code <= 126));
}

}  // namespace kestrune
