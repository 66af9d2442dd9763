#include "writer/text_forms.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "plan/utf8.h"

namespace kestrune {

std::string integerText(long long n)
{
    return std::to_string(n);
}

std::string singleText(Single v)
{
    if (v == 0 || !std::isfinite(v))
        return "0";
    // The rounded mantissa and its decimal exponent, e.g. "1.350000e+05".
    char scientific[32];
    std::snprintf(scientific, sizeof scientific, "%.6e", double(std::fabs(v)));
    std::string digits;
    digits += scientific[0];
    digits.append(scientific + 2, 6);
    const int exponent = std::atoi(scientific + 9);

    std::string whole;
    std::string fraction;
    if (exponent >= 0) {
        const auto wholeDigits = static_cast<std::size_t>(exponent + 1);
        whole = digits.substr(0, std::min(wholeDigits, digits.size()));
        if (wholeDigits > digits.size())
            whole.append(wholeDigits - digits.size(), '0');
        else
            fraction = digits.substr(wholeDigits);
    } else {
        whole = "0";
        fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    std::string text = v < 0 ? "-" : "";
    text += whole;
    if (!fraction.empty())
        text += "." + fraction;
    return text;
}

std::string coordText(Single v)
{
    return singleText(static_cast<Single>(roundHalfEven(double(v) * 100) / 100));
}

namespace {

// Windows-1252 bytes 0x80 to 0x9F; 0 where the code page has no character.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char windows1252Byte(char32_t code)
{
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return static_cast<char>(code);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] != 0 && kHighControls[i] == code)
            return static_cast<char>(0x80 + i);
    return '?';
}

}  // namespace

std::string toWindows1252(const std::string& utf8)
{
    std::string bytes;
    // Whatever has no Windows-1252 code, a malformed sequence too, is written "?".
    for (char32_t code : decodeUtf8Or(utf8, U'?'))
        bytes += windows1252Byte(code);
    return bytes;
}

}  // namespace kestrune
