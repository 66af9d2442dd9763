#pragma once

#include <optional>
#include <string>

namespace kestrune {

// The one reader of UTF-8 text for both programs. A malformed byte, an
// overlong form, a surrogate or a value above U+10FFFF is no character, and
// is reported as such, never as one: a U+FFFD the text holds is a character
// like any other.

// The code points of the text, or nothing when it is not well-formed UTF-8.
std::optional<std::u32string> decodeUtf8(const std::string& utf8);

// The code points of text that may not be well-formed, with `standIn` for
// each malformed sequence.
std::u32string decodeUtf8Or(const std::string& utf8, char32_t standIn);

bool isWellFormedUtf8(const std::string& utf8);

}  // namespace kestrune
