#pragma once

#include <algorithm>
#include <cstddef>

#include <QRgb>

namespace kestrune {

// Sets the pixels from `first` up to `end` to `colour`, sixteen at a time
// where it can: a fill of a length known only when it runs is otherwise
// written one pixel at a time, several times slower.
inline void fillPixels(QRgb* first, QRgb* end, QRgb colour)
{
    constexpr std::ptrdiff_t kAtOnce = 16;
    for (; end - first >= kAtOnce; first += kAtOnce)
        std::fill_n(first, kAtOnce, colour);
    std::fill(first, end, colour);
}

}  // namespace kestrune
