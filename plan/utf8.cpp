#include "plan/utf8.h"

namespace kestrune {

namespace {

// Lies above 0x10FFFF, so no well-formed character can equal it.
inline constexpr char32_t kMalformed = 0xFFFFFFFF;

// The smallest code point each sequence length may carry; below it the form is overlong.
constexpr char32_t kSmallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};

// The bytes C0 80 carry 0 in two bytes, below the 0x80 that length needs, and are refused.
bool isWellFormed(char32_t code, std::size_t length)
{
    if (code < kSmallestOfLength[length])
        return false;
    return code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
}

// The code point that starts at `i`, or kMalformed; moves `i` past what it read.
char32_t readCode(const std::string& utf8, std::size_t& i)
{
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    // A sequence cut off by the end of the text gives up one byte at a time: a final E2 82 yields
    // two malformed results.
    if (length == 0 || i + length > utf8.size()) {
        ++i;
        return kMalformed;
    }
    // The mask keeps the lead byte's payload: for C3 A9 it is 0x1F, leaving 3, and the next byte
    // makes that 0xE9.
    char32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
    std::size_t taken = 1;
    for (; taken < length; ++taken) {
        const auto next = static_cast<unsigned char>(utf8[i + taken]);
        if ((next >> 6) != 0x2)
            break;
        code = (code << 6) | (next & 0x3F);
    }
    // A byte that broke the sequence is not skipped: in E2 82 41 the first two are one malformed
    // sequence, and 41 is then read as a letter.
    i += taken;
    return taken == length && isWellFormed(code, length) ? code : kMalformed;
}

}  // namespace

std::optional<std::u32string> decodeUtf8(const std::string& utf8)
{
    std::u32string codes;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t code = readCode(utf8, i);
        if (code == kMalformed)
            return std::nullopt;
        codes += code;
    }
    return codes;
}

std::u32string decodeUtf8Or(const std::string& utf8, char32_t standIn)
{
    std::u32string codes;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t code = readCode(utf8, i);
        codes += code == kMalformed ? standIn : code;
    }
    return codes;
}

bool isWellFormedUtf8(const std::string& utf8)
{
    return decodeUtf8(utf8).has_value();
}

}  // namespace kestrune
