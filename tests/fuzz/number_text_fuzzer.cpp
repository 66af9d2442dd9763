// Text to number conversions: any bytes give a number in range or nothing.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "plan/numeric.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto integer = kestrune::textToInteger(text);
    const auto single = kestrune::textToSingle(text);
    if (integer) {
        // A text that makes an Integer is a number as a Single too, and rounds to it.
        if (!single)
            std::abort();
        if (std::fabs(kestrune::roundHalfEven(*single) - *integer) > 1)
            std::abort();
    }
    if (single && !std::isfinite(*single))
        std::abort();
    return 0;
}
