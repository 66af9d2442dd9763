#pragma once

#include <cstddef>

#include <QImage>
#include <QRect>
#include <QRgb>

namespace kestrune {

// A 32-bit image's pixels, taken once on the calling thread: work done side
// by side then writes to its own part of them without touching the image,
// whose bits() may copy it and counts its copies.
struct ImagePixels {
    explicit ImagePixels(QImage& image)
        : bits(reinterpret_cast<QRgb*>(image.bits()))
        , stride(image.bytesPerLine() / 4)
        , rect(image.rect())
    {
    }
    QRgb* row(int y) const { return bits + static_cast<std::ptrdiff_t>(y) * stride; }

    QRgb* bits;
    std::ptrdiff_t stride;
    QRect rect;
};

}  // namespace kestrune
