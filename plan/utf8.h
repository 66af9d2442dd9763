#pragma once

#include <string>

namespace kestrune {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code points of UTF-8 text; a malformed byte, an overlong form, a
// surrogate or a value above U+10FFFF becomes U+FFFD.
std::u32string decodeUtf8(const std::string& utf8);

// Whether the text is well-formed UTF-8 (it decodes without a U+FFFD).
bool isWellFormedUtf8(const std::string& utf8);

}  // namespace kestrune
