#include "writer/text_forms.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "plan/utf8.h"

namespace kestrune {

void appendInteger(std::string& out, long long n)
{
    char text[24];
    const auto written = std::to_chars(text, text + sizeof text, n);
    out.append(text, static_cast<std::size_t>(written.ptr - text));
}

std::string integerText(long long n)
{
    std::string text;
    appendInteger(text, n);
    return text;
}

namespace {

constexpr int kDigits = 7;

// 10 to the power of 0 to 18.
constexpr std::uint64_t kPowersOfTen[] = {1,
                                          10,
                                          100,
                                          1000,
                                          10000,
                                          100000,
                                          1000000,
                                          10000000,
                                          100000000,
                                          1000000000,
                                          10000000000,
                                          100000000000,
                                          1000000000000,
                                          10000000000000,
                                          100000000000000,
                                          1000000000000000,
                                          10000000000000000,
                                          100000000000000000,
                                          1000000000000000000};

// `value` divided by 2^shift (1 to 63), rounded to the nearest, ties to even.
std::uint64_t roundedShift(std::uint64_t value, int shift)
{
    const std::uint64_t whole = value >> shift;
    const std::uint64_t rest = value & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    return whole + (rest > half || (rest == half && (whole & 1)) ? 1 : 0);
}

// The seven significant digits of `a` (positive), rounded from its exact
// binary value to the nearest, ties to even, and its decimal exponent: the
// rounding of printf's "%.6e", in whole-number arithmetic. False outside
// 0.001 to 1e18, which the writer never meets.
bool sevenDigits(float a, char* digits, int& exponent)
{
    if (!(a >= 1e-3f && a < 1e18f))
        return false;
    std::uint32_t bits = 0;
    std::memcpy(&bits, &a, sizeof bits);
    // a = mantissa * 2^binary, the mantissa below 2^24.
    const std::uint64_t mantissa = (bits & 0x7fffffu) | 0x800000u;
    const int binary = static_cast<int>(bits >> 23) - 150;
    std::uint64_t rounded = 0;
    int decimal = 0;
    if (binary >= 0) {
        // A whole number below 1e18.
        const std::uint64_t whole = mantissa << binary;
        while (whole >= kPowersOfTen[decimal + 1])
            ++decimal;
        if (decimal < kDigits) {
            rounded = whole * kPowersOfTen[kDigits - 1 - decimal];
        } else {
            const std::uint64_t unit = kPowersOfTen[decimal - (kDigits - 1)];
            rounded = whole / unit;
            const std::uint64_t rest = whole % unit;
            rounded += rest > unit / 2 || (rest == unit / 2 && (rounded & 1)) ? 1 : 0;
        }
    } else {
        // mantissa / 2^shift, below 2^23; its decimal exponent is the
        // largest from 6 down to -3 whose power of ten it reaches.
        const int shift = -binary;
        const auto reaches = [&](int power) {
            return power >= 0 ? mantissa >= kPowersOfTen[power] << shift
                              : mantissa * kPowersOfTen[-power] >= std::uint64_t{1} << shift;
        };
        decimal = kDigits - 1;
        while (!reaches(decimal))
            --decimal;
        rounded = roundedShift(mantissa * kPowersOfTen[kDigits - 1 - decimal], shift);
    }
    // Seven nines can round up to the next power of ten.
    if (rounded == kPowersOfTen[kDigits]) {
        rounded = kPowersOfTen[kDigits - 1];
        ++decimal;
    }
    // Seven digits fit 32 bits, whose division by ten is cheaper.
    auto left = static_cast<std::uint32_t>(rounded);
    for (int i = kDigits - 1; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + left % 10);
        left /= 10;
    }
    exponent = decimal;
    return true;
}

}  // namespace

void appendSingle(std::string& out, Single v)
{
    if (v == 0 || !std::isfinite(v)) {
        out += '0';
        return;
    }
    char digits[kDigits];
    int exponent = 0;
    if (!sevenDigits(std::fabs(v), digits, exponent)) {
        // The mantissa rounded to seven digits and its decimal exponent, e.g.
        // "1.350000e-05"; the exponent of a float has two or three digits.
        char scientific[32];
        const char* const end = std::to_chars(scientific, scientific + sizeof scientific, double(std::fabs(v)),
                                              std::chars_format::scientific, kDigits - 1)
                                    .ptr;
        digits[0] = scientific[0];
        std::memcpy(digits + 1, scientific + 2, kDigits - 1);
        std::from_chars(scientific + 10, end, exponent);
        if (scientific[9] == '-')
            exponent = -exponent;
    }

    // The digits that stay: up to the last one that is not zero, at least those before the point.
    const int wholeDigits = std::max(exponent + 1, 0);
    int kept = kDigits;
    while (kept > wholeDigits && digits[kept - 1] == '0')
        --kept;
    if (v < 0)
        out += '-';
    if (exponent < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out.append(digits, static_cast<std::size_t>(kept));
        return;
    }
    if (wholeDigits >= kDigits) {
        out.append(digits, kDigits);
        out.append(static_cast<std::size_t>(wholeDigits - kDigits), '0');
        return;
    }
    out.append(digits, static_cast<std::size_t>(wholeDigits));
    if (kept > wholeDigits) {
        out += '.';
        out.append(digits + wholeDigits, static_cast<std::size_t>(kept - wholeDigits));
    }
}

std::string singleText(Single v)
{
    std::string text;
    appendSingle(text, v);
    return text;
}

void appendCoord(std::string& out, Single v)
{
    const double hundredths = roundHalfEven(double(v) * 100);
    // Below 100000 the float nearest to hundredths / 100 lies within half a
    // unit of its seventh digit from it, so its seven digits are those of
    // the hundredths: a whole number and two decimals, trailing zeros dropped.
    if (std::fabs(hundredths) < 1e7) {
        auto n = static_cast<long>(hundredths);
        if (n == 0) {
            out += '0';
            return;
        }
        char text[16];
        char* end = text;
        if (n < 0) {
            *end++ = '-';
            n = -n;
        }
        end = std::to_chars(end, text + sizeof text, n / 100).ptr;
        const auto cents = static_cast<int>(n % 100);
        if (cents != 0) {
            *end++ = '.';
            *end++ = static_cast<char>('0' + cents / 10);
            if (cents % 10 != 0)
                *end++ = static_cast<char>('0' + cents % 10);
        }
        out.append(text, static_cast<std::size_t>(end - text));
        return;
    }
    appendSingle(out, static_cast<Single>(hundredths / 100));
}

std::string coordText(Single v)
{
    std::string text;
    appendCoord(text, v);
    return text;
}

std::string linesText(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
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
