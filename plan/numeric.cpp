#include "plan/numeric.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace kestrune {

double floor(double x)
{
    return std::floor(x);
}

double roundHalfEven(double x)
{
    // From 2^52 on every double is whole. Below it, a sum with 2^52 keeps no
    // fraction, and the addition rounds as the processor does unless told
    // otherwise (and nothing here tells it): to the nearest, ties to even.
    constexpr double kWhole = 4503599627370496.0;
    if (!(std::fabs(x) < kWhole) || x == 0)
        return x;
    // A value that rounds to zero gives +0 either way (-0.4 too).
    return x > 0 ? (x + kWhole) - kWhole : (x - kWhole) + kWhole;
}

Long integerDivide(Long a, Long b)
{
    return a / b;
}

Long mod(Long a, Long b)
{
    return a % b;
}

namespace {

std::optional<double> parseDecimal(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    std::size_t start = 0;
    if (text.front() == '+')
        start = 1;
    // from_chars takes neither "inf" nor hexadecimal, but it does take "nan"
    // and "infinity"; those are not decimal numbers.
    for (std::size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (!(c == '-' || c == '.' || (c >= '0' && c <= '9')))
            return std::nullopt;
    }
    double value = 0;
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::fixed);
    if (error != std::errc() || end != last)
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<Integer> textToInteger(std::string_view text)
{
    const auto value = parseDecimal(text);
    if (!value)
        return std::nullopt;
    const double rounded = roundHalfEven(*value);
    if (rounded < std::numeric_limits<Integer>::min() || rounded > std::numeric_limits<Integer>::max())
        return std::nullopt;
    return static_cast<Integer>(rounded);
}

std::optional<Single> textToSingle(std::string_view text)
{
    const auto value = parseDecimal(text);
    if (!value || std::fabs(*value) > std::numeric_limits<Single>::max())
        return std::nullopt;
    return static_cast<Single>(*value);
}

double radians(double degrees, Single piApprox)
{
    return degrees * piApprox / 180.0;
}

}  // namespace kestrune
