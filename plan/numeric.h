#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kestrune {

// The numeric types the map plan is made of: 16-bit counts, 32-bit slider
// positions and intermediates, 32-bit floating point for every measure.
using Integer = std::int16_t;
using Long = std::int32_t;
using Single = float;

// Degrees are turned into radians with 22/7, never the true pi; every placed
// object shares this slightly non-circular geometry.
inline constexpr Single kPiApprox = static_cast<Single>(22.0 / 7.0);

// Greatest integer not greater than x: floor(-0.5) is -1.
double floor(double x);

// Nearest integer, ties to the even neighbour: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2.
// Inline, as the writer rounds every coordinate with it.
inline double roundHalfEven(double x)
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

// Integer division truncating toward zero, and the remainder with the sign of a.
Long integerDivide(Long a, Long b);
Long mod(Long a, Long b);

// A decimal number ("." as the point, optional sign and fraction) rounded half
// to even into an Integer; nothing for text that is not a number or does not fit.
std::optional<Integer> textToInteger(std::string_view text);

// A decimal number ("." as the point) as a Single; nothing for text that is not one.
std::optional<Single> textToSingle(std::string_view text);

// Converts an angle in degrees to radians the way every generator does.
double radians(double degrees, Single piApprox);

}  // namespace kestrune
