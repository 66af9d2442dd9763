#include "picture/map_picture.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

#include <QFontMetricsF>
#include <QPainter>
#include <QRegion>

#include "picture/fill_pixels.h"
#include "picture/picture_tiles.h"
#include "picture/stacked_raster.h"
#include "plan/fairness.h"
#include "plan/placed_objects.h"

namespace kestrune {

namespace {

constexpr double kDegrees = 3.14159265358979323846 / 180;
constexpr int kLegendLines = 7;
const QColor kCrystalColour(120, 255, 140);
const QColor kStartColour(255, 200, 0);
const QColor kTextColour(220, 225, 240);

// Higher objects are drawn lighter, lower ones darker. Thousands of pockets
// share a colour and a few shades of it: each shade is worked out once.
class Shades {
public:
    explicit Shades(const QColor& colour)
        : m_colour(colour)
    {
    }

    QRgb of(Single z, Single sizeZ)
    {
        if (sizeZ <= 0 || z == 0)
            return m_colour.rgb();
        const double height = std::clamp(double(z) / sizeZ, -1.0, 1.0);
        const int lighter = static_cast<int>(height * 60);
        const int darker = static_cast<int>(-height * 80);
        std::optional<QRgb>& shade = height > 0 ? m_lighter[std::size_t(lighter)] : m_darker[std::size_t(darker)];
        if (!shade)
            shade = (height > 0 ? m_colour.lighter(100 + lighter) : m_colour.darker(100 + darker)).rgb();
        return *shade;
    }

private:
    QColor m_colour;
    std::array<std::optional<QRgb>, 61> m_lighter;
    std::array<std::optional<QRgb>, 81> m_darker;
};

QColor gateColour(std::size_t size)
{
    static const QColor colours[] = {{240, 80, 200}, {190, 120, 255}, {150, 200, 255}};
    return colours[size];
}

// The marks' sizes in pixels on a plain screen; a scaled one multiplies
// them, as it does the text.
double gateEndRadius(std::size_t size)
{
    return 5.0 - double(size);
}

double crystalSize(bool large)
{
    return large ? 7 : 4;
}

template <typename Fields>
QString pocketText(const Fields& fields, const MapObject& object, const QString& kind, const QString& items)
{
    const auto& set = fields.pockets.at(object.set);
    QStringList weights;
    for (const Integer weight : set.mix)
        weights << QString::number(weight);
    const QString heading = QStringLiteral("%1 pocket, set %2%3")
                                .arg(kind)
                                .arg(object.set)
                                .arg(isCenterSet(fields, object.set) ? QStringLiteral(" (centre)") : QString());
    return QStringLiteral("%1\n%2 %3, radius %4\nmix %5\n%6 RUs")
        .arg(heading)
        .arg(countPerPocket(set))
        .arg(items, MapPicture::lengthText(set.radius), weights.join(QLatin1Char(':')),
             QString::number(std::llround(pocketRUs(set))));
}

QString gateText(const MapPlan& plan, const MapObject& object)
{
    static const char* sizes[] = {"Large", "Medium", "Small"};
    const OneBased<GatePair>* gates[] = {&plan.largeGates, &plan.mediumGates, &plan.smallGates};
    const GatePair& pair = gates[object.set]->at(object.entry);
    const double length = std::hypot(double(pair.endB.x) - pair.endA.x, double(pair.endB.y) - pair.endA.y,
                                     double(pair.endB.z) - pair.endA.z);
    return QStringLiteral("%1 slipgate pair %2\nlength %3")
        .arg(QLatin1String(sizes[object.set]))
        .arg(object.entry)
        .arg(MapPicture::lengthText(length));
}

// How the picture shows each kind of placed object, in one place. A new kind
// adds its entry here and its shape to the top view (pockets in topLayer
// and drawTopLayer, other objects in drawDerelicts); the side view, the legend, the hit test and the tooltip
// take it from here.
struct KindLook {
    PlacedKind kind;
    // What a pointer finds it as; never found when None.
    MapObject::Kind found;
    // Its colour, by its set (a gate's size).
    QColor (*colour)(std::size_t set);
    // Its dot in the side view (none when 0), drawn back to front by layer.
    double sideDot;
    int sideLayer;
    // Its keys in the legend, by set (a gate's size), each in its set's
    // colour; none where it shares the key before it.
    std::array<const char*, 3> keys;
    // The pointer finds the first tier that has an object within reach (in
    // pixels, at the screen's scaling `ratio`); a kind with tiers by set
    // (gates by size) takes one tier a set.
    int hitTier;
    bool tierPerSet;
    double (*reach)(const MapPlan& plan, double scale, double ratio, const PlacedObject& object);
    // A few lines for a tooltip.
    QString (*text)(const MapPlan& plan, const MapObject& object);
};

constexpr int kHitTiers = 6;

const KindLook kLooks[] = {
    {.kind = PlacedKind::AsteroidPocket,
     .found = MapObject::Kind::AsteroidPocket,
     .colour = [](std::size_t) { return MapPicture::asteroidColour(); },
     .sideDot = 2.5,
     .sideLayer = 1,
     .keys = {"asteroids"},
     .hitTier = 4,
     .tierPerSet = false,
     .reach =
         [](const MapPlan& plan, double scale, double ratio, const PlacedObject& object) {
             return std::max(3.0 * ratio, asteroidFields(plan).pockets.at(object.set).radius * scale);
         },
     .text =
         [](const MapPlan& plan, const MapObject& object) {
             return pocketText(asteroidFields(plan), object, QStringLiteral("Asteroid"), QStringLiteral("rocks"));
         }},
    {.kind = PlacedKind::DustPocket,
     .found = MapObject::Kind::DustPocket,
     .colour = [](std::size_t) { return MapPicture::dustColour(); },
     .sideDot = 2.5,
     .sideLayer = 0,
     .keys = {"dust"},
     .hitTier = 5,
     .tierPerSet = false,
     .reach =
         [](const MapPlan& plan, double scale, double ratio, const PlacedObject& object) {
             return std::max(3.0 * ratio, dustFields(plan).pockets.at(object.set).radius * scale);
         },
     .text =
         [](const MapPlan& plan, const MapObject& object) {
             return pocketText(dustFields(plan), object, QStringLiteral("Dust"), QStringLiteral("clouds"));
         }},
    {.kind = PlacedKind::LargeCrystal,
     .found = MapObject::Kind::LargeCrystal,
     .colour = [](std::size_t) { return kCrystalColour; },
     .sideDot = 2,
     .sideLayer = 2,
     .keys = {"crystals"},
     .hitTier = 3,
     .tierPerSet = false,
     .reach = [](const MapPlan&, double, double ratio, const PlacedObject&) { return (crystalSize(true) + 2) * ratio; },
     .text = [](const MapPlan&, const MapObject&) { return QStringLiteral("Large crystal"); }},
    {.kind = PlacedKind::SmallCrystal,
     .found = MapObject::Kind::SmallCrystal,
     .colour = [](std::size_t) { return kCrystalColour; },
     .sideDot = 2,
     .sideLayer = 2,
     .keys = {},
     .hitTier = 3,
     .tierPerSet = false,
     .reach = [](const MapPlan&, double, double ratio,
                 const PlacedObject&) { return (crystalSize(false) + 2) * ratio; },
     .text = [](const MapPlan&, const MapObject&) { return QStringLiteral("Small crystal"); }},
    {.kind = PlacedKind::GateEnd,
     .found = MapObject::Kind::GateEnd,
     .colour = gateColour,
     .sideDot = 2,
     .sideLayer = 3,
     .keys = {"large gates", "medium gates", "small gates"},
     .hitTier = 0,
     .tierPerSet = true,
     .reach = [](const MapPlan&, double, double ratio,
                 const PlacedObject& object) { return (gateEndRadius(object.set) + 3) * ratio; },
     .text = gateText},
    {.kind = PlacedKind::StartPatch,
     .found = MapObject::Kind::None,
     .colour = [](std::size_t) { return QColor(255, 220, 120); },
     .sideDot = 0,
     .sideLayer = 0,
     .keys = {},
     .hitTier = 0,
     .tierPerSet = false,
     .reach = nullptr,
     .text = nullptr},
};

const KindLook& lookOf(PlacedKind kind)
{
    return *std::find_if(std::begin(kLooks), std::end(kLooks), [&](const KindLook& look) { return look.kind == kind; });
}

QColor colourOf(PlacedKind kind, std::size_t set = 0)
{
    return lookOf(kind).colour(set);
}

const QColor kDiscColour(18, 24, 48);
const QColor kGuideColour(60, 70, 100);
const QColor kRimColour(70, 80, 120);
// Pockets are drawn no smaller than this radius, in pixels.
constexpr double kSmallestPocket = 1.5;

// Every level pixel a layer may have.
const QRect kEveryLevelPixel(-(1 << 29), -(1 << 29), 1 << 30, 1 << 30);

// A digest of all that a layer draws, under which its tiles are kept.
class Digest {
public:
    explicit Digest(std::uint64_t kind)
        : m_value(kind * 0x9e3779b97f4a7c15u)
    {
    }
    Digest& add(std::uint64_t word)
    {
        m_value = (m_value ^ word) * 0xff51afd7ed558ccdu;
        m_value ^= m_value >> 33;
        return *this;
    }
    // Minus zero draws as zero does.
    Digest& add(double value) { return add(std::bit_cast<std::uint64_t>(value + 0.0)); }
    Digest& add(const QString& text)
    {
        add(std::uint64_t(text.size()));
        for (const QChar c : text)
            add(std::uint64_t(c.unicode()));
        return *this;
    }
    std::uint64_t value() const { return m_value; }

private:
    std::uint64_t m_value;
};

// Fills the pixels of `rect` in the image with one colour.
void fillRect(QImage& image, const QRect& rect, QRgb colour)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        fillPixels(row + rect.left(), row + rect.right() + 1, colour);
    }
}
int floorToInt(double value)
{
    return static_cast<int>(std::floor(std::clamp(value, -1e9, 1e9)));
}

// A dashed guide one pixel wide along a row (`along` x) or a column: four
// pixels on and two off, counted from `anchor` along it in level pixels, so
// that every region of a level puts the dashes in the same places. Pixels
// `from` to `to` along, at `across` (its middle, in level pixels), drawn
// inside `region`, whose top left corner is at `at` in the image; smoothed
// across, else in the pixel that holds its middle.
void dashes(QImage& image, QPoint at, const QRect& region, bool along, double across, int from, int to, int anchor,
            QRgb colour, bool smooth)
{
    // The one or two pixels across that it covers, and how much of each of 255.
    const int near = smooth ? floorToInt(across - 0.5) : floorToInt(across);
    const auto nearShare = static_cast<unsigned>(smooth ? std::lround((near + 1.5 - across) * 255) : 255);
    const int step = to >= from ? 1 : -1;
    // Only the stretch inside the region is walked: a close view's square
    // is many times longer than the region.
    const int low = along ? region.left() : region.top();
    const int high = along ? region.right() : region.bottom();
    const int acrossLow = along ? region.top() : region.left();
    const int acrossHigh = along ? region.bottom() : region.right();
    if (near + 1 < acrossLow || near > acrossHigh)
        return;
    from = step > 0 ? std::max(from, low) : std::min(from, high);
    to = step > 0 ? std::min(to, high) : std::max(to, low);
    if ((to - from) * step < 0)
        return;
    for (int k = from;; k += step) {
        for (const std::pair<int, unsigned>& cover :
             {std::pair{near, nearShare}, std::pair{near + 1, 255 - nearShare}}) {
            const unsigned share = cover.second;
            const QPoint pixel = along ? QPoint(k, cover.first) : QPoint(cover.first, k);
            if (share == 0 || ((k - anchor) * step % 6 + 6) % 6 >= 4 || !region.contains(pixel))
                continue;
            QRgb& out = reinterpret_cast<QRgb*>(
                image.scanLine(pixel.y() - region.top() + at.y()))[pixel.x() - region.left() + at.x()];
            const auto mix = [&](int shift) {
                return ((((out >> shift) & 0xffu) * (255 - share) + ((colour >> shift) & 0xffu) * share + 127) / 255)
                       << shift;
            };
            out = 0xff000000u | mix(16) | mix(8) | mix(0);
        }
        if (k == to)
            break;
    }
}

}  // namespace

// A shape of the top view's pockets in level pixels: a disc, or the faint
// outline through a group, whose `count` corners begin at `first`.
struct PocketShape {
    double x;
    double y;
    double radius;
    QRgb colour;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

struct MapPicture::TopLayer {
    QPointF center;
    double discRadius = 0;
    double squareHalf = 0;
    // In drawing order, the first lowest.
    std::vector<PocketShape> shapes;
    std::vector<QPointF> corners;
};

struct MapPicture::SideLayer {
    // Level pixels across as in the top view; down from the side view's top.
    int height = 0;
    double middle = 0;
    std::vector<PocketShape> dots;
};

MapPicture::MapPicture(const MapPlan& plan, int width, MapView view, double pixelRatio)
    : m_plan(plan)
    , m_width(std::max(kSmallestWidth, width))
    , m_view(view)
    , m_pixelRatio(std::max(1.0, pixelRatio))
{
    m_view.zoom = std::max(1.0, m_view.zoom);
    // The whole map shows the disc and every pocket whole, also one that
    // reaches past the disc's edge.
    double reach = plan.universeSizeX;
    const auto widen = [&](const auto& fields) {
        forEachPocketSet(fields, [&](std::size_t, const auto& set, bool) {
            for (const Vec3& p : set.positions)
                reach = std::max({reach, std::abs(double(p.x)) + set.radius, std::abs(double(p.y)) + set.radius});
        });
    };
    widen(asteroidFields(plan));
    widen(dustFields(plan));
    m_scale = plan.universeSizeX > 0 ? m_view.zoom * (m_width / 2.0 - 8) / reach : 0;
    placeCenter();
}

MapPicture MapPicture::movedTo(double centerX, double centerY) const
{
    MapPicture moved = *this;
    moved.m_view.centerX = centerX;
    moved.m_view.centerY = centerY;
    moved.placeCenter();
    return moved;
}

void MapPicture::placeCenter()
{
    // The view's centre in level pixels, as a whole pixel and the part of
    // one, to a 64th of a pixel: views apart by whole pixels, or by no more
    // than rounding, so share their level. The pockets move by no more than
    // a 128th of a pixel.
    const auto split = [](double pixels, int& whole, double& part) {
        constexpr double kSteps = 64;
        const double steps = std::round(std::clamp(pixels, -1e9, 1e9) * kSteps);
        whole = floorToInt(steps / kSteps);
        part = (steps - whole * kSteps) / kSteps;
    };
    int wholeX = 0;
    int wholeY = 0;
    double partX = 0;
    double partY = 0;
    split(m_view.centerX * m_scale, wholeX, partX);
    split(m_view.centerY * m_scale, wholeY, partY);
    m_levelOrigin = QPoint(wholeX, -wholeY);
    m_levelPhase = QPointF(partX, partY);
}

// The smallest text stays readable on the screen, whatever its scaling.
int MapPicture::lineHeight() const
{
    return lineHeightFor(m_width, m_pixelRatio);
}

int MapPicture::lineHeightFor(int width, double pixelRatio)
{
    return std::max(static_cast<int>(9 * pixelRatio), width / 70) + static_cast<int>(3 * pixelRatio);
}

int MapPicture::textSize() const
{
    return lineHeight() - static_cast<int>(3 * m_pixelRatio);
}

int MapPicture::markerTextSize() const
{
    return std::max(static_cast<int>(10 * m_pixelRatio), m_width / 60);
}

double MapPicture::startDisc() const
{
    return markerTextSize() * 0.75;
}

int MapPicture::height() const
{
    return heightFor(m_width, m_pixelRatio);
}

int MapPicture::heightFor(int width, double pixelRatio)
{
    width = std::max(kSmallestWidth, width);
    pixelRatio = std::max(1.0, pixelRatio);
    // Below the side view the legend: seven keys beside six summary lines.
    return width + width / 5 + kLegendLines * lineHeightFor(width, pixelRatio) + static_cast<int>(12 * pixelRatio);
}

QRectF MapPicture::sideViewRect() const
{
    return QRectF(8, m_width + 4, m_width - 16, m_width / 5 - 8);
}

QRectF MapPicture::legendRect() const
{
    const double top = m_width + m_width / 5;
    return QRectF(0, top, m_width, height() - top);
}

QPointF MapPicture::topView(Single x, Single y) const
{
    const double half = m_width / 2.0;
    return {half + (x - m_view.centerX) * m_scale, half - (y - m_view.centerY) * m_scale};
}

QPointF MapPicture::mapPoint(QPointF pixel) const
{
    if (m_scale <= 0)
        return {};
    const double half = m_width / 2.0;
    return {m_view.centerX + (pixel.x() - half) / m_scale, m_view.centerY - (pixel.y() - half) / m_scale};
}

double MapPicture::scaleBarMetres() const
{
    if (m_scale <= 0)
        return 0;
    // The longest of 1, 2 or 5 times a power of ten that fits a fifth of the width.
    const double most = m_width / 5.0 / m_scale;
    const double power = std::pow(10.0, std::floor(std::log10(most)));
    for (const double step : {5.0, 2.0, 1.0})
        if (step * power <= most)
            return step * power;
    return power;
}

QString MapPicture::lengthText(double metres)
{
    if (metres >= 1000)
        return QStringLiteral("%1 km").arg(metres / 1000, 0, 'g', 4);
    return QStringLiteral("%1 m").arg(std::lround(metres));
}

QImage MapPicture::draw() const
{
    QImage image(size(), QImage::Format_RGB32);
    render(image);
    return image;
}

void MapPicture::render(QImage& image, PictureTiles* tiles) const
{
    // The top view and the inside of the side view are drawn whole by their
    // layers, and so is the legend with kept tiles; the rest takes the
    // background.
    const QRect top = topViewRect().toRect();
    const QRect side = sideViewRect().toRect();
    const QRect legend = legendRect().toRect() & image.rect();
    for (const QRect& rest :
         QRegion(image.rect()).subtracted(QRegion(top) + QRegion(side) + QRegion(tiles ? legend : QRect())))
        fillRect(image, rest, background().rgb());
    if (tiles) {
        // Built only where a tile is drawn.
        std::optional<TopLayer> layer;
        const std::uint64_t content = topContent();
        tiles->show(topDigest(content), image, top, m_levelOrigin, kEveryLevelPixel,
                    [&](QImage& into, QPoint at, const QRect& region) {
                        if (!layer)
                            layer = topLayer(hiddenShapes(*tiles, content));
                        drawTopLayer(*layer, into, at, region);
                    });
        // The legend changes with the map and the width alone.
        const QStringList summary = legendSummary();
        tiles->show(legendDigest(summary), image, legend, legend.topLeft(), legend,
                    [&](QImage& into, QPoint at, const QRect& region) {
                        fillRect(into, QRect(at, region.size()), background().rgb());
                        QPainter painter(&into);
                        painter.setClipRect(QRect(at, region.size()));
                        painter.translate(at - region.topLeft());
                        drawLegend(painter, summary);
                    });
    } else {
        drawTopLayer(topLayer(nullptr), image, top.topLeft(), levelRect());
    }
    QPainter painter(&image);
    painter.setClipRect(top);
    drawStartPatches(painter);
    drawDerelicts(painter);
    drawStarts(painter);
    drawScaleBar(painter);
    drawSideView(painter, image, tiles);
    if (!tiles)
        drawLegend(painter, legendSummary());
}

const std::vector<bool>* MapPicture::hiddenShapes(PictureTiles& tiles, std::uint64_t content) const
{
    // The whole map itself culls them as it is drawn.
    if (m_view.zoom <= 1)
        return nullptr;
    return &tiles.keptFlags(Digest(3).add(std::uint64_t(m_width)).add(content).value(), [&] {
        // A pocket or a faint outline's side found hidden at the whole map's
        // scale lies under squares of pixels that each one pocket in front
        // of it covers whole, with a pixel to spare. Closer up both grow
        // alike and it stays hidden. A pocket drawn larger than to scale,
        // so as not to vanish, grows less, and is far too small to cover
        // such a square.
        // The whole map's view holds every shape whole.
        const MapPicture whole(m_plan, m_width);
        const TopLayer layer = whole.topLayer(nullptr);
        StackedRaster shapes;
        QPolygonF outline;
        for (const PocketShape& shape : layer.shapes) {
            if (shape.count == 0) {
                shapes.addDisc(QPointF(shape.x, shape.y), shape.radius, shape.colour);
                continue;
            }
            outline.clear();
            for (std::uint32_t k = 0; k < shape.count; ++k)
                outline << layer.corners[shape.first + k];
            shapes.addOutline(outline, shape.colour);
        }
        return shapes.hiddenShapes(whole.levelRect());
    });
}

MapPicture::TopLayer MapPicture::topLayer(const std::vector<bool>* hidden) const
{
    const MapPlan& plan = m_plan;
    TopLayer layer;
    std::size_t pockets = 0;
    const auto count = [&](std::size_t, const auto& set, bool) { pockets += set.positions.size(); };
    forEachPocketSet(dustFields(plan), count);
    forEachPocketSet(asteroidFields(plan), count);
    layer.shapes.reserve(pockets);
    layer.center = levelPoint(0, 0);
    layer.discRadius = plan.universeSizeX * m_scale;
    layer.squareHalf = plan.edgeMargin * plan.universeSizeX * m_scale;
    const auto at = [this](const Vec3& p) { return levelPoint(p.x, p.y); };
    // Shapes counted in drawing order, as `hidden` counts them.
    std::size_t shape = 0;
    // A faint outline through each group shows its symmetry.
    const auto groupOutline = [&](const OneBased<Vec3>& points, std::size_t first, const QColor& colour) {
        if (plan.numPlayers < 2 || first + static_cast<std::size_t>(plan.numPlayers) - 1 > points.size())
            return;
        if (hidden && (*hidden)[shape++])
            return;
        QColor faint = colour;
        faint.setAlpha(60);
        layer.shapes.push_back({0, 0, 0, faint.rgba(), static_cast<std::uint32_t>(layer.corners.size()),
                                static_cast<std::uint32_t>(plan.numPlayers)});
        for (int k = 0; k < plan.numPlayers; ++k)
            layer.corners.push_back(at(points.at(first + static_cast<std::size_t>(k))));
    };
    const auto addPockets = [&](const auto& kind, PlacedKind placedKind) {
        const QColor colour = colourOf(placedKind);
        Shades shades(colour);
        forEachPocketSet(kind, [&](std::size_t i, const auto& set, bool centerSet) {
            if (!centerSet && i <= kind.setGroups.size())
                for (std::size_t g = 0; g < std::size_t(std::max<Integer>(kind.setGroups.at(i), 0)); ++g)
                    groupOutline(set.positions, g * static_cast<std::size_t>(plan.numPlayers) + 1, colour);
            const double radius = std::max(kSmallestPocket, set.radius * m_scale);
            for (const Vec3& p : set.positions) {
                if (hidden && (*hidden)[shape++])
                    continue;
                const QPointF point = at(p);
                layer.shapes.push_back({point.x(), point.y(), radius, shades.of(p.z, plan.universeSizeZ)});
            }
        });
    };
    addPockets(dustFields(plan), PlacedKind::DustPocket);
    addPockets(asteroidFields(plan), PlacedKind::AsteroidPocket);
    return layer;
}

std::uint64_t MapPicture::topDigest(std::uint64_t content) const
{
    return Digest(1)
        .add(std::uint64_t(m_width))
        .add(m_scale)
        .add(m_levelPhase.x())
        .add(m_levelPhase.y())
        .add(content)
        .value();
}

// All of the map that topLayer() draws.
std::uint64_t MapPicture::topContent() const
{
    const MapPlan& plan = m_plan;
    Digest digest(4);
    digest.add(double(plan.universeSizeX)).add(double(plan.universeSizeZ)).add(double(plan.edgeMargin));
    digest.add(std::uint64_t(plan.numPlayers));
    const auto addPockets = [&](const auto& kind) {
        for (const Integer groups : kind.setGroups)
            digest.add(std::uint64_t(groups));
        forEachPocketSet(kind, [&](std::size_t i, const auto& set, bool centerSet) {
            digest.add(std::uint64_t(i) << 1 | (centerSet ? 1 : 0)).add(double(set.radius));
            digest.add(std::uint64_t(set.positions.size()));
            for (const Vec3& p : set.positions)
                digest.add(double(p.x)).add(double(p.y)).add(double(p.z));
        });
    };
    addPockets(dustFields(plan));
    addPockets(asteroidFields(plan));
    return digest.value();
}

void MapPicture::drawTopLayer(const TopLayer& layer, QImage& into, QPoint at, const QRect& region)
{
    const QRect area(at, region.size());
    const QPoint shift = at - region.topLeft();
    // Close up the region lies wholly inside the map's disc, away from its
    // rim: it takes the disc's colour at once. The painter draws a disc as
    // curves a little off the circle; the margin is ample for that.
    const double farthestX =
        std::max(std::fabs(region.left() - layer.center.x()), std::fabs(region.right() + 1 - layer.center.x()));
    const double farthestY =
        std::max(std::fabs(region.top() - layer.center.y()), std::fabs(region.bottom() + 1 - layer.center.y()));
    const double inner = layer.discRadius * (1 - 1e-3) - 3;
    const bool insideDisc = std::hypot(farthestX, farthestY) < inner;
    if (insideDisc) {
        fillRect(into, area, kDiscColour.rgb());
    } else {
        // The background, but for the square inside the disc that the
        // painter's disc covers anyway.
        const double half = inner / std::sqrt(2.0);
        const QRect square(QPoint(floorToInt(layer.center.x() - half) + 1, floorToInt(layer.center.y() - half) + 1),
                           QPoint(floorToInt(layer.center.x() + half) - 1, floorToInt(layer.center.y() + half) - 1));
        for (const QRect& rest : QRegion(area).subtracted(QRegion(half > 0 ? square.translated(shift) : QRect())))
            fillRect(into, rest, background().rgb());
        // The map's disc, without smoothing: a large smoothed disc costs
        // several times as much.
        QPainter painter(&into);
        painter.setClipRect(area);
        painter.translate(shift);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kDiscColour);
        painter.drawEllipse(layer.center, layer.discRadius, layer.discRadius);
    }
    // The square in which points are drawn, its dashes counted from its top
    // left corner clockwise.
    const int left = floorToInt(layer.center.x() - layer.squareHalf);
    const int right = floorToInt(layer.center.x() + layer.squareHalf);
    const int topRow = floorToInt(layer.center.y() - layer.squareHalf);
    const int bottomRow = floorToInt(layer.center.y() + layer.squareHalf);
    const int wide = right - left;
    const int tall = bottomRow - topRow;
    const QRgb guide = kGuideColour.rgb();
    if (wide > 0 && tall > 0) {
        dashes(into, at, region, true, topRow, left, right - 1, left, guide, false);
        dashes(into, at, region, false, right, topRow, bottomRow - 1, topRow - wide, guide, false);
        dashes(into, at, region, true, bottomRow, right, left + 1, right + wide + tall, guide, false);
        dashes(into, at, region, false, left, bottomRow, topRow + 1, bottomRow + 2 * wide + tall, guide, false);
    }
    QPainter painter(&into);
    painter.setClipRect(area);
    painter.translate(shift);
    if (!insideDisc) {
        // The disc's rim smoothed one pixel wide: a smoothed wider pen costs
        // several times as much.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(kRimColour, 0));
        painter.drawEllipse(layer.center, layer.discRadius, layer.discRadius);
    }

    // Thousands of pockets overlap on a large map: they are stacked and drawn
    // in one go, where they lie deep each pixel taking only what shows in it.
    // Only those that reach into the region are.
    StackedRaster stack;
    stack.reserve(layer.shapes.size());
    const QRectF reach = QRectF(region).adjusted(-2, -2, 2, 2);
    QPolygonF outline;
    for (const PocketShape& shape : layer.shapes) {
        if (shape.count == 0) {
            if (shape.x >= reach.left() - shape.radius && shape.x <= reach.right() + shape.radius &&
                shape.y >= reach.top() - shape.radius && shape.y <= reach.bottom() + shape.radius)
                stack.addDisc(QPointF(shape.x, shape.y) + QPointF(shift), shape.radius, shape.colour);
            continue;
        }
        const auto first = layer.corners.begin() + shape.first;
        const auto [lowX, highX] =
            std::minmax_element(first, first + shape.count, [](QPointF a, QPointF b) { return a.x() < b.x(); });
        const auto [lowY, highY] =
            std::minmax_element(first, first + shape.count, [](QPointF a, QPointF b) { return a.y() < b.y(); });
        if (!QRectF(QPointF(lowX->x(), lowY->y()), QPointF(highX->x(), highY->y()))
                 .adjusted(-1, -1, 1, 1)
                 .intersects(reach))
            continue;
        outline.clear();
        for (auto corner = first; corner != first + shape.count; ++corner)
            outline << *corner + QPointF(shift);
        stack.addOutline(outline, shape.colour);
    }
    stack.draw(painter, area);
}

void MapPicture::drawStartPatches(QPainter& painter) const
{
    // 3000 m about each centre.
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor patch = colourOf(PlacedKind::StartPatch);
    painter.setPen(QPen(patch, 0, Qt::DashLine));
    painter.setBrush(QColor(patch.red(), patch.green(), patch.blue(), 60));
    const double radius = std::max(1.5, 3000 * m_scale);
    forEachPlaced(m_plan, PlacedKind::StartPatch, [&](const PlacedObject& object) {
        painter.drawEllipse(topView(object.position.x, object.position.y), radius, radius);
    });
}

void MapPicture::drawDerelicts(QPainter& painter) const
{
    // Drawn on every redraw over the layer: a line without smoothing takes
    // other pixels where a region cuts it.
    // Slipgate pairs: a line between the two ends, by size.
    QPointF firstEnd;
    forEachPlaced(m_plan, PlacedKind::GateEnd, [&](const PlacedObject& end) {
        const QPointF at = topView(end.position.x, end.position.y);
        if (!end.secondEnd) {
            firstEnd = at;
            return;
        }
        const QColor colour = colourOf(end.kind, end.set);
        const double radius = gateEndRadius(end.set) * m_pixelRatio;
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(colour, (3.0 - double(end.set)) * m_pixelRatio));
        painter.drawLine(firstEnd, at);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(firstEnd, radius, radius);
        painter.drawEllipse(at, radius, radius);
    });

    // Crystals: diamonds, large and small.
    const double margin = 20 * m_pixelRatio;
    const QRectF visible = topViewRect().adjusted(-margin, -margin, margin, margin);
    painter.setPen(QPen(Qt::white, 0));
    for (const PlacedKind kind : {PlacedKind::LargeCrystal, PlacedKind::SmallCrystal}) {
        const double size = crystalSize(kind == PlacedKind::LargeCrystal) * m_pixelRatio;
        Shades shades(colourOf(kind));
        forEachPlaced(m_plan, kind, [&](const PlacedObject& crystal) {
            const QPointF p = topView(crystal.position.x, crystal.position.y);
            if (!visible.contains(p))
                return;
            const QPointF diamond[] = {p + QPointF(0, -size), p + QPointF(size, 0), p + QPointF(0, size),
                                       p + QPointF(-size, 0)};
            painter.setBrush(QColor(shades.of(crystal.position.z, m_plan.universeSizeZ)));
            painter.drawPolygon(diamond, 4);
        });
    }
}

void MapPicture::drawStarts(QPainter& painter) const
{
    const MapPlan& plan = m_plan;
    // Numbered markers with their heading.
    QFont font = painter.font();
    font.setPixelSize(markerTextSize());
    font.setBold(true);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const bool startsPlaced = plan.playerAngleStep != 0;
    for (std::size_t p = 0; startsPlaced && p < plan.startPositions.size(); ++p) {
        const StartPosition& start = plan.startPositions[p];
        const QPointF marker = topView(start.x, start.y);
        const double heading = start.heading * kDegrees;
        // The disc holds its number; the heading reaches out beyond it.
        const double disc = startDisc();
        const double reach = disc + std::max(6.0, m_width / 40.0);
        painter.setPen(QPen(kStartColour, 2 * m_pixelRatio));
        painter.drawLine(marker, marker + QPointF(std::cos(heading) * reach, -std::sin(heading) * reach));
        painter.setBrush(kStartColour);
        painter.drawEllipse(marker, disc, disc);
        painter.setPen(Qt::black);
        const QString number = QString::number(p + 1);
        painter.drawText(
            marker + QPointF(-metrics.horizontalAdvance(number) / 2.0, (metrics.ascent() - metrics.descent()) / 2.0),
            number);
    }
}

void MapPicture::drawScaleBar(QPainter& painter) const
{
    // The scale bar, in the bottom left corner that the disc leaves free.
    QFont font = painter.font();
    font.setPixelSize(textSize());
    font.setBold(false);
    painter.setFont(font);
    if (const double bar = scaleBarMetres(); bar > 0) {
        // Its line and place grow with the screen's scaling, as its text does.
        const double unit = m_pixelRatio;
        const QPointF left(12 * unit, m_width - 12 * unit);
        const QPointF right = left + QPointF(bar * m_scale, 0);
        painter.setPen(QPen(kTextColour, 2 * unit));
        painter.drawLine(left, right);
        painter.drawLine(left, left - QPointF(0, 5 * unit));
        painter.drawLine(right, right - QPointF(0, 5 * unit));
        painter.drawText(left + QPointF(0, -8 * unit), lengthText(bar));
    }
}

MapPicture::SideLayer MapPicture::sideLayer() const
{
    const MapPlan& plan = m_plan;
    // x across as in the top view, height up, the whole height range of the map.
    SideLayer layer;
    const QRect side = sideViewRect().toRect();
    layer.height = side.height();
    layer.middle = sideViewRect().center().y() - side.top();
    const double zScale = plan.universeSizeZ > 0 ? sideViewRect().height() / 2 / plan.universeSizeZ : 0;
    // Back to front, layer by layer.
    const int layers = std::max_element(std::begin(kLooks), std::end(kLooks), [](const KindLook& a, const KindLook& b) {
                           return a.sideLayer < b.sideLayer;
                       })->sideLayer;
    std::size_t dots = 0;
    for (const KindLook& look : kLooks)
        if (look.sideDot > 0)
            forEachPlaced(plan, look.kind, [&](const PlacedObject&) { ++dots; });
    layer.dots.reserve(dots);
    for (int sideLayer = 0; sideLayer <= layers; ++sideLayer)
        for (const KindLook& look : kLooks) {
            if (look.sideLayer != sideLayer || look.sideDot <= 0)
                continue;
            // Objects of a set follow one another: its colour is looked up once.
            std::size_t set = 0;
            QRgb colour = look.colour(set).rgb();
            forEachPlaced(plan, look.kind, [&](const PlacedObject& object) {
                if (object.set != set) {
                    set = object.set;
                    colour = look.colour(set).rgb();
                }
                layer.dots.push_back({levelPoint(object.position.x, 0).x(), layer.middle - object.position.z * zScale,
                                      look.sideDot, colour});
            });
        }
    return layer;
}

// All that sideLayer() makes the layer from.
std::uint64_t MapPicture::sideDigest() const
{
    // The side view's size goes with the width.
    Digest digest(2);
    digest.add(std::uint64_t(m_width)).add(m_scale).add(m_levelPhase.x()).add(double(m_plan.universeSizeZ));
    for (const KindLook& look : kLooks)
        forEachPlaced(m_plan, look.kind, [&](const PlacedObject& object) {
            digest.add(std::uint64_t(look.kind) << 8 | object.set)
                .add(double(object.position.x))
                .add(double(object.position.z));
        });
    return digest.value();
}

void MapPicture::drawSideLayer(const SideLayer& layer, QImage& into, QPoint at, const QRect& region)
{
    const QRect area(at, region.size());
    fillRect(into, area, kDiscColour.rgb());
    // The height of the map's middle, dashed.
    dashes(into, at, region, true, layer.middle, region.left(), region.right(), 7, kGuideColour.rgb(), true);
    // Dots by the thousand on a large map, composited in one go.
    StackedRaster dots;
    dots.reserve(layer.dots.size());
    const double left = region.left() - 2.0;
    const double right = region.right() + 3.0;
    for (const PocketShape& dot : layer.dots)
        if (dot.x >= left - dot.radius && dot.x <= right + dot.radius)
            dots.addDisc(QPointF(dot.x, dot.y) + QPointF(at - region.topLeft()), dot.radius, dot.colour);
    dots.compose(into, area);
}

QRect MapPicture::sideLevelRect() const
{
    const QRect inside = sideViewRect().toRect();
    return QRect(QPoint(inside.left() + m_levelOrigin.x(), 0), inside.size());
}

QRect MapPicture::sideBounds() const
{
    return QRect(kEveryLevelPixel.left(), 0, kEveryLevelPixel.width(), sideViewRect().toRect().height());
}

void MapPicture::drawSideView(QPainter& painter, QImage& image, PictureTiles* tiles) const
{
    const QRectF side = sideViewRect();
    const QRect inside = side.toRect();
    const QPoint from = sideLevelRect().topLeft();
    if (tiles) {
        std::optional<SideLayer> layer;
        tiles->show(sideDigest(), image, inside, from, sideBounds(), [&](QImage& into, QPoint at, const QRect& region) {
            if (!layer)
                layer = sideLayer();
            drawSideLayer(*layer, into, at, region);
        });
    } else {
        drawSideLayer(sideLayer(), image, inside.topLeft(), sideLevelRect());
    }
    painter.setClipping(false);
    painter.setPen(QPen(kRimColour, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(side);
}

MapPicture::Ahead::Ahead(const MapPicture& picture, const QRect& level)
    : m_picture(picture)
    , m_top(level)
{
    // The side view's columns are the top view's, less its margins.
    const QRect shown = picture.levelRect();
    const QRect side = picture.sideLevelRect();
    m_side = QRect(QPoint(level.left() + side.left() - shown.left(), side.top()),
                   QPoint(level.right() + side.right() - shown.right(), side.bottom()));
}

MapPicture::Ahead::~Ahead() = default;

bool MapPicture::Ahead::drawSome(PictureTiles& tiles)
{
    // Rows of 16 tiles or more, two of a view 1000 pixels wide, a few
    // milliseconds' work, so that the window answers in between: each row
    // goes through the map's objects, and fewer rows cost less. A layer is
    // made only once a tile of it is to be drawn.
    constexpr int kMostTiles = 16;
    const std::size_t drawn = tiles.tilesDrawn();
    if (!m_topDone) {
        if (!m_topContent)
            m_topContent = m_picture.topContent();
        m_topDone = tiles.drawAhead(
                        m_picture.topDigest(*m_topContent), m_top, kEveryLevelPixel,
                        [&](QImage& into, QPoint at, const QRect& region) {
                            if (!m_topLayer)
                                m_topLayer = std::make_unique<TopLayer>(
                                    m_picture.topLayer(m_picture.hiddenShapes(tiles, *m_topContent)));
                            drawTopLayer(*m_topLayer, into, at, region);
                        },
                        kMostTiles) == 0;
        // The side view in the same run where the top view had nothing to draw.
        if (!m_topDone || tiles.tilesDrawn() != drawn)
            return true;
    }
    if (!m_sideDigest)
        m_sideDigest = m_picture.sideDigest();
    return tiles.drawAhead(
               *m_sideDigest, m_side, m_picture.sideBounds(),
               [&](QImage& into, QPoint at, const QRect& region) {
                   if (!m_sideLayer)
                       m_sideLayer = std::make_unique<SideLayer>(m_picture.sideLayer());
                   drawSideLayer(*m_sideLayer, into, at, region);
               },
               kMostTiles) > 0;
}

QStringList MapPicture::legendSummary() const
{
    const MapPlan& plan = m_plan;
    const auto placedCountOf = [&](PlacedKind kind) {
        int count = 0;
        forEachPlaced(plan, kind, [&](const PlacedObject&) { ++count; });
        return count;
    };
    const int asteroids = placedCountOf(PlacedKind::AsteroidPocket);
    const int dust = placedCountOf(PlacedKind::DustPocket);
    return {
        QString::fromStdString(plan.mapName) + QStringLiteral(" [%1]").arg(plan.numPlayers),
        QStringLiteral("%1 x %2 x %3 m")
            .arg(static_cast<long>(plan.universeSizeX))
            .arg(static_cast<long>(plan.universeSizeY))
            .arg(static_cast<long>(plan.universeSizeZ)),
        QStringLiteral("%1 asteroid, %2 dust pockets").arg(asteroids).arg(dust),
        QStringLiteral("%1 large, %2 small crystals").arg(plan.numLargeCrystals).arg(plan.numSmallCrystals),
        QStringLiteral("%1 / %2 / %3 slipgate pairs")
            .arg(plan.numLargeGatePairs)
            .arg(plan.numMediumGatePairs)
            .arg(plan.numSmallGatePairs),
        // What the shades mean, here rather than over the side view's dots.
        QStringLiteral("height: lighter above, darker below"),
    };
}

QFont MapPicture::legendFont() const
{
    QFont font;
    font.setPixelSize(textSize());
    font.setBold(false);
    return font;
}

// All that drawLegend() draws from: the keys are the same for every map.
std::uint64_t MapPicture::legendDigest(const QStringList& summary) const
{
    Digest digest(5);
    digest.add(legendRect().left()).add(legendRect().top()).add(legendRect().width()).add(legendRect().height());
    digest.add(std::uint64_t(lineHeight())).add(legendFont().key());
    for (const QString& line : summary)
        digest.add(line);
    return digest.value();
}

void MapPicture::drawLegend(QPainter& painter, const QStringList& summary) const
{
    // The summary on the left of the band below, the key on the right.
    const QFont font = legendFont();
    painter.setFont(font);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF band = legendRect();
    const int line = lineHeight();
    const double keysLeft = m_width * 0.62;
    const QFontMetricsF textMetrics(font);
    painter.setPen(kTextColour);
    for (int k = 0; k < summary.size(); ++k)
        painter.drawText(QPointF(10 * m_pixelRatio, band.top() + 4 + line * (k + 1) - 3),
                         textMetrics.elidedText(summary[k], Qt::ElideRight, keysLeft - 20 * m_pixelRatio));
    // The start marker's key, then each kind's keys (a slipgate's by its size).
    std::vector<std::pair<QString, QColor>> keys{{QStringLiteral("start"), kStartColour}};
    for (const KindLook& look : kLooks)
        for (std::size_t set = 0; set < look.keys.size(); ++set)
            if (look.keys[set])
                keys.emplace_back(QString::fromLatin1(look.keys[set]), look.colour(set));
    // A key's dot grows with the text beside it, wider pictures and scaled
    // screens alike: 4 pixels across its radius on the smallest lines.
    const double dot = line / 3.0;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const QPointF key(keysLeft, band.top() + 4 + line * static_cast<double>(k + 1) - 3);
        painter.setPen(Qt::NoPen);
        painter.setBrush(keys[k].second);
        painter.drawEllipse(key + QPointF(0, -line / 3.0), dot, dot);
        painter.setPen(kTextColour);
        painter.drawText(key + QPointF(2.5 * dot, 0),
                         textMetrics.elidedText(keys[k].first, Qt::ElideRight, band.right() - key.x() - 3 * dot));
    }
}

MapObject MapPicture::objectAt(QPointF pixel) const
{
    const MapPlan& plan = m_plan;
    if (!topViewRect().contains(pixel) || m_scale <= 0)
        return {};
    const auto away = [&](const Vec3& p) {
        return std::hypot(topView(p.x, p.y).x() - pixel.x(), topView(p.x, p.y).y() - pixel.y());
    };
    // The nearest candidate within its reach wins.
    MapObject found;
    double best = 0;
    const auto consider = [&](MapObject object, double distance, double reach) {
        if (distance <= reach && (found.kind == MapObject::Kind::None || distance < best)) {
            found = object;
            best = distance;
        }
    };

    if (plan.playerAngleStep != 0)
        for (std::size_t p = 0; p < plan.startPositions.size(); ++p) {
            const StartPosition& start = plan.startPositions[p];
            consider({MapObject::Kind::Start, 0, p}, away({start.x, start.y, 0}), startDisc() + 2 * m_pixelRatio);
        }
    for (int tier = 0; tier < kHitTiers && found.kind == MapObject::Kind::None; ++tier)
        for (const KindLook& look : kLooks) {
            // Only kinds with something in this tier are walked.
            if (look.found == MapObject::Kind::None || tier < look.hitTier ||
                (!look.tierPerSet && tier != look.hitTier))
                continue;
            forEachPlaced(plan, look.kind, [&](const PlacedObject& object) {
                if (look.hitTier + (look.tierPerSet ? static_cast<int>(object.set) : 0) == tier)
                    consider({look.found, object.set, object.entry}, away(object.position),
                             look.reach(plan, m_scale, m_pixelRatio, object));
            });
        }
    return found;
}

QString MapPicture::describe(const MapObject& object) const
{
    const MapPlan& plan = m_plan;
    if (object.kind == MapObject::Kind::None)
        return {};
    if (object.kind == MapObject::Kind::Start) {
        const StartPosition& start = plan.startPositions.at(object.entry);
        QStringList fleet;
        for (std::size_t k = 0; k < std::min(start.shipTypes.size(), start.shipCounts.size()); ++k)
            if (k < std::size_t(std::max<Integer>(plan.numStartShipTypes, 0)))
                fleet
                    << QStringLiteral("%1 %2").arg(start.shipCounts[k]).arg(QString::fromStdString(start.shipTypes[k]));
        return QStringLiteral("Player %1\nheading %2°\nfleet: %3")
            .arg(object.entry + 1)
            .arg(double(start.heading), 0, 'g', 6)
            .arg(fleet.isEmpty() ? QStringLiteral("none") : fleet.join(QStringLiteral(", ")));
    }
    for (const KindLook& look : kLooks)
        if (look.found == object.kind)
            return look.text(plan, object);
    return {};
}

}  // namespace kestrune
