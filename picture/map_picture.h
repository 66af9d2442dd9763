#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include "plan/map_plan.h"

namespace kestrune {

class PictureTiles;

// Which part of the map the top view shows: the map point at its middle and
// how many times closer than the whole disc.
struct MapView {
    double zoom = 1;
    double centerX = 0;
    double centerY = 0;
};

// One object of the map, found by where it is drawn.
struct MapObject {
    enum class Kind { None, Start, AsteroidPocket, DustPocket, LargeCrystal, SmallCrystal, GateEnd };
    Kind kind = Kind::None;
    // The pocket set, or the gate size (0 large, 1 medium, 2 small).
    std::size_t set = 0;
    // The entry in its list: a pocket's position, a crystal, a gate pair, or the player from 0.
    std::size_t entry = 0;
    bool operator==(const MapObject&) const = default;
};

// The map seen from above (x to the right, y up, the view's centre in the
// middle), to scale, with a side view of the heights below it and the legend
// and summary below that. Drawn from the map plan alone, so the wizard and
// the headless maker show the same picture.
class MapPicture {
public:
    // `pixelRatio`: device pixels per logical pixel of the screen it is shown
    // on, so that its text and markers keep their size on a scaled screen.
    explicit MapPicture(const MapPlan& plan, int width = 1000, MapView view = {}, double pixelRatio = 1);

    // The picture of the same map, width and zoom about another centre,
    // made without going through the map again.
    MapPicture movedTo(double centerX, double centerY) const;

    QImage draw() const;
    // Draws into `image`, which has size() and 32-bit RGB pixels
    // (QImage::Format_RGB32); reusing one image saves allocating and
    // clearing its memory on every redraw. With `tiles`, what earlier
    // redraws of the same map and zoom drew is copied from them rather than
    // drawn again, and what this one draws is kept there.
    void render(QImage& image, PictureTiles* tiles = nullptr) const;

    // Where a point of the map lands in the top view, and back.
    QPointF topView(Single x, Single y) const;
    QPointF mapPoint(QPointF pixel) const;
    // Pixels per metre in the top view.
    double scale() const { return m_scale; }

    // The level pixels that the top view shows: views of one map, width and
    // zoom that lie apart by whole pixels share their level.
    QRect levelRect() const { return QRect(m_levelOrigin, QSize(m_width, m_width)); }

    // Draws ahead into kept tiles what views of this picture's zoom show.
    class Ahead;

    int width() const { return m_width; }
    int height() const;
    // The height of a picture of that width, whatever the plan.
    static int heightFor(int width, double pixelRatio = 1);
    QSize size() const { return {width(), height()}; }
    QRectF topViewRect() const { return QRectF(0, 0, m_width, m_width); }
    QRectF sideViewRect() const;
    QRectF legendRect() const;

    // The object drawn at `pixel` of the top view; markers and gate ends come
    // before crystals, crystals before pockets, asteroids before dust.
    MapObject objectAt(QPointF pixel) const;
    // A few lines that name the object, for a tooltip.
    QString describe(const MapObject& object) const;

    // The length that the scale bar stands for, in metres, and its caption.
    double scaleBarMetres() const;
    static QString lengthText(double metres);

    static QColor background() { return {10, 14, 30}; }
    static QColor asteroidColour() { return {205, 140, 60}; }
    static QColor dustColour() { return {80, 170, 225}; }

private:
    static constexpr int kSmallestWidth = 100;
    // Places the view's centre among the level pixels.
    void placeCenter();
    int lineHeight() const;
    static int lineHeightFor(int width, double pixelRatio);
    // The legend's and the scale bar's text size, in pixels: a line less its spacing.
    int textSize() const;
    int markerTextSize() const;
    double startDisc() const;
    // Where a point of the map lies among the pixels of every view of this
    // map, width and zoom (level pixels): the top view's pixel plus
    // m_levelOrigin.
    QPointF levelPoint(Single x, Single y) const
    {
        const double half = m_width / 2.0;
        return {half + x * m_scale - m_levelPhase.x(), half - y * m_scale + m_levelPhase.y()};
    }
    // What the top view shows below its markers, and the side view's dots,
    // in level pixels; drawn a region at a time.
    struct TopLayer;
    struct SideLayer;
    // Without the shapes that `hidden`, if given, flags in drawing order.
    TopLayer topLayer(const std::vector<bool>* hidden) const;
    SideLayer sideLayer() const;
    // Digests of all that each layer is made from, under which its tiles
    // are kept; the top layer's from the digest of what it draws of the map.
    std::uint64_t topContent() const;
    std::uint64_t topDigest(std::uint64_t content) const;
    std::uint64_t sideDigest() const;
    // The pockets and faint outlines that views of this width closer than
    // the whole map never show, kept in `tiles` for the map of that
    // content; none at the whole map.
    const std::vector<bool>* hiddenShapes(PictureTiles& tiles, std::uint64_t content) const;
    // Draws the level pixels `region` into `into`, the region's top left corner at `at`.
    static void drawTopLayer(const TopLayer& layer, QImage& into, QPoint at, const QRect& region);
    static void drawSideLayer(const SideLayer& layer, QImage& into, QPoint at, const QRect& region);
    // The side view's level pixels: those it shows, and all it may have.
    QRect sideLevelRect() const;
    QRect sideBounds() const;
    // The parts of the picture, in the order they are drawn.
    void drawStartPatches(QPainter& painter) const;
    void drawDerelicts(QPainter& painter) const;
    void drawStarts(QPainter& painter) const;
    void drawScaleBar(QPainter& painter) const;
    void drawSideView(QPainter& painter, QImage& image, PictureTiles* tiles) const;
    // The legend's lines on the left, and the font and digest of all it draws from.
    QStringList legendSummary() const;
    QFont legendFont() const;
    std::uint64_t legendDigest(const QStringList& summary) const;
    void drawLegend(QPainter& painter, const QStringList& summary) const;

    const MapPlan& m_plan;
    int m_width;
    MapView m_view;
    double m_pixelRatio;
    double m_scale;
    QPoint m_levelOrigin;
    // The part of a level pixel by which the view's centre lies off a whole
    // one, in 64ths.
    QPointF m_levelPhase;
};

// Draws ahead into kept tiles, a little at a time, what views of this
// picture's map, width and zoom show of part of its level, so that such
// a view later copies it rather than drawing it.
class MapPicture::Ahead {
public:
    // `level`: level pixels of the top view; of the side view, those
    // below the same part of the map.
    Ahead(const MapPicture& picture, const QRect& level);
    ~Ahead();
    Ahead(const Ahead&) = delete;
    Ahead& operator=(const Ahead&) = delete;
    // Draws a row or more of tiles not kept yet; false once all are kept.
    bool drawSome(PictureTiles& tiles);

private:
    MapPicture m_picture;
    QRect m_top;
    QRect m_side;
    // Made when first needed, then kept for the next calls.
    std::unique_ptr<TopLayer> m_topLayer;
    std::unique_ptr<SideLayer> m_sideLayer;
    std::optional<std::uint64_t> m_topContent;
    std::optional<std::uint64_t> m_sideDigest;
    bool m_topDone = false;
};

}  // namespace kestrune
