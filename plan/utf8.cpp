#include "plan/utf8.h"

namespace kestrune {

std::u32string decodeUtf8(const std::string& utf8)
{
    std::u32string codes;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > utf8.size()) {
            codes += kReplacementCharacter;
            ++i;
            continue;
        }
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        std::size_t taken = 1;
        for (; taken < length; ++taken) {
            const auto next = static_cast<unsigned char>(utf8[i + taken]);
            if ((next >> 6) != 0x2)
                break;
            code = (code << 6) | (next & 0x3F);
        }
        codes += taken == length ? code : kReplacementCharacter;
        i += taken;
    }
    return codes;
}

}  // namespace kestrune
