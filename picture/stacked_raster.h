#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QRgb>

#include "picture/image_pixels.h"

namespace kestrune {

// Many overlapping shapes of one colour each, added in drawing order (the
// first one lowest), drawn in one go. Where they cover the area many times
// over, they are composited front to back: each pixel takes the shapes that
// show in it, from the top down, until it is opaque, so that shapes hidden
// under later opaque ones cost next to nothing however many there are. A
// pixel ends as painting the shapes in order leaves it; only the smoothing
// of the edges is computed here rather than by QPainter. Shapes that cover
// the area thinly can be painted one by one instead, which is faster there.
class StackedRaster {
public:
    // Room for `shapes` shapes, so that adding thousands does not move them again and again.
    void reserve(std::size_t shapes) { m_shapes.reserve(shapes); }
    // A filled disc with a smooth edge, opaque.
    void addDisc(QPointF center, double radius, QRgb colour);
    // A closed outline one pixel wide without smoothing; `colour`'s alpha is kept.
    void addOutline(const QPolygonF& corners, QRgb colour);

    // Draws every shape with `painter`, which paints into a 32-bit RGB
    // image, inside `area`, over what it shows there: composited where the
    // shapes lie deep, else painted one by one.
    void draw(QPainter& painter, const QRect& area) const;

    // For each shape, in the order added, whether it lies wholly under
    // discs added after it inside `area`, as compose() finds such shapes:
    // they add nothing to the picture there.
    std::vector<bool> hiddenShapes(const QRect& area) const;

    // Each shape in turn into the image (32-bit RGB), inside `area`.
    void paint(QImage& image, const QRect& area) const;
    // Front to back into the image (32-bit RGB), inside `area`.
    void compose(QImage& image, const QRect& area) const;

private:
    // Small discs of a few colours, each colour's following one another, as
    // the side view's dots of each kind: the discs of a colour are gathered
    // into one mask, and each pixel is blended once for each colour. False,
    // and nothing drawn, for other shapes.
    bool composeByColour(QImage& image, const QRect& area) const;
    // The runs of the discs `dots`, in order, over the pixels of `area`.
    void composeColours(const ImagePixels& pixels, const QRect& area, const std::vector<std::uint32_t>& dots) const;

    struct Shape {
        double x, y, radius;  // a disc, or for an outline its first corner in m_corners and their count
        QRgb colour;
        bool outline;
    };
    std::vector<Shape> m_shapes;
    std::vector<QPointF> m_corners;
    // About how many pixels painting one by one would blend.
    double m_paintCost = 0;
};

}  // namespace kestrune
