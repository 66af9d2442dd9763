#pragma once

namespace kestrune {

inline constexpr int kMaxMapNameLength = 20;

// The characters a map name refuses: "!" to "/", ":" to "@", "[" to "`" and
// "{" to "~". Letters, digits, the blank and every code from 127 up pass;
// control characters never enter a name.
constexpr bool mapNameAccepts(char32_t code)
{
    if (code < 32)
        return false;
    return !((code >= 33 && code <= 47) || (code >= 58 && code <= 64) || (code >= 91 && code <= 96) ||
             (code >= 123 && code <= 126));
}

}  // namespace kestrune
