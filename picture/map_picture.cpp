#include "picture/map_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>
#include <optional>
#include <utility>

#include <QFontMetricsF>
#include <QPainter>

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

    QColor of(Single z, Single sizeZ)
    {
        if (sizeZ <= 0 || z == 0)
            return m_colour;
        const double height = std::clamp(double(z) / sizeZ, -1.0, 1.0);
        const int lighter = static_cast<int>(height * 60);
        const int darker = static_cast<int>(-height * 80);
        std::optional<QColor>& shade = height > 0 ? m_lighter[std::size_t(lighter)] : m_darker[std::size_t(darker)];
        if (!shade)
            shade = height > 0 ? m_colour.lighter(100 + lighter) : m_colour.darker(100 + darker);
        return *shade;
    }

private:
    QColor m_colour;
    std::array<std::optional<QColor>, 61> m_lighter;
    std::array<std::optional<QColor>, 81> m_darker;
};

QColor gateColour(std::size_t size)
{
    static const QColor colours[] = {{240, 80, 200}, {190, 120, 255}, {150, 200, 255}};
    return colours[size];
}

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
// adds its entry here and its shape to the top view (drawPockets or
// drawDerelicts); the side view, the legend, the hit test and the tooltip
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
    // pixels); a kind with tiers by set (gates by size) takes one tier a set.
    int hitTier;
    bool tierPerSet;
    double (*reach)(const MapPlan& plan, double scale, const PlacedObject& object);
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
         [](const MapPlan& plan, double scale, const PlacedObject& object) {
             return std::max(3.0, asteroidFields(plan).pockets.at(object.set).radius * scale);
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
         [](const MapPlan& plan, double scale, const PlacedObject& object) {
             return std::max(3.0, dustFields(plan).pockets.at(object.set).radius * scale);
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
     .reach = [](const MapPlan&, double, const PlacedObject&) { return crystalSize(true) + 2; },
     .text = [](const MapPlan&, const MapObject&) { return QStringLiteral("Large crystal"); }},
    {.kind = PlacedKind::SmallCrystal,
     .found = MapObject::Kind::SmallCrystal,
     .colour = [](std::size_t) { return kCrystalColour; },
     .sideDot = 2,
     .sideLayer = 2,
     .keys = {},
     .hitTier = 3,
     .tierPerSet = false,
     .reach = [](const MapPlan&, double, const PlacedObject&) { return crystalSize(false) + 2; },
     .text = [](const MapPlan&, const MapObject&) { return QStringLiteral("Small crystal"); }},
    {.kind = PlacedKind::GateEnd,
     .found = MapObject::Kind::GateEnd,
     .colour = gateColour,
     .sideDot = 2,
     .sideLayer = 3,
     .keys = {"large gates", "medium gates", "small gates"},
     .hitTier = 0,
     .tierPerSet = true,
     .reach = [](const MapPlan&, double, const PlacedObject& object) { return gateEndRadius(object.set) + 3; },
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

}  // namespace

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
    // Below the side view the legend: seven keys beside five summary lines.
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

void MapPicture::render(QImage& image) const
{
    image.fill(background());
    QPainter painter(&image);
    const QRectF top = topViewRect();
    painter.setClipRect(top);
    // Objects wholly outside the top view are not drawn at all.
    const QRectF visible = top.adjusted(-20, -20, 20, 20);
    drawDisc(painter);
    drawPockets(painter, visible);
    drawDerelicts(painter, visible);
    drawStarts(painter);
    drawScaleBar(painter);
    drawSideView(painter);
    drawLegend(painter);
}

void MapPicture::drawDisc(QPainter& painter) const
{
    const MapPlan& plan = m_plan;
    const QPointF center = topView(0, 0);
    const double discRadius = plan.universeSizeX * m_scale;

    // The map's disc and the square in which points are drawn. Long lines and
    // the large disc are drawn without smoothing, and the disc's rim smoothed
    // one pixel wide: a smoothed wider pen costs several times as much.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(18, 24, 48));
    painter.drawEllipse(center, discRadius, discRadius);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(60, 70, 100), 0, Qt::DashLine));
    const double square = plan.edgeMargin * plan.universeSizeX * m_scale;
    painter.drawRect(QRectF(center.x() - square, center.y() - square, 2 * square, 2 * square));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(70, 80, 120), 0));
    painter.drawEllipse(center, discRadius, discRadius);
}

void MapPicture::drawPockets(QPainter& painter, const QRectF& visible) const
{
    const MapPlan& plan = m_plan;
    const auto at = [this](const Vec3& p) { return topView(p.x, p.y); };
    const auto metres = [this](double length) { return std::max(1.5, length * m_scale); };

    // Thousands of pockets overlap on a large map: they are stacked and drawn
    // in one go, where they lie deep each pixel taking only what shows in it.
    StackedRaster stack;
    // A faint outline through each group shows its symmetry.
    const auto groupOutline = [&](const OneBased<Vec3>& points, std::size_t first, const QColor& colour) {
        if (plan.numPlayers < 2 || first + static_cast<std::size_t>(plan.numPlayers) - 1 > points.size())
            return;
        QPolygonF outline;
        for (int k = 0; k < plan.numPlayers; ++k)
            outline << at(points.at(first + static_cast<std::size_t>(k)));
        QColor faint = colour;
        faint.setAlpha(60);
        stack.addOutline(outline, faint.rgba());
    };

    const auto drawPockets = [&](const auto& kind, PlacedKind placedKind) {
        const QColor colour = colourOf(placedKind);
        Shades shades(colour);
        forEachPocketSet(kind, [&](std::size_t i, const auto& set, bool centerSet) {
            if (!centerSet && i <= kind.setGroups.size())
                for (std::size_t g = 0; g < std::size_t(std::max<Integer>(kind.setGroups.at(i), 0)); ++g)
                    groupOutline(set.positions, g * static_cast<std::size_t>(plan.numPlayers) + 1, colour);
            const double radius = metres(set.radius);
            const QRectF reach = visible.adjusted(-radius, -radius, radius, radius);
            for (const Vec3& p : set.positions) {
                const QPointF point = at(p);
                if (point.x() >= reach.left() && point.x() <= reach.right() && point.y() >= reach.top() &&
                    point.y() <= reach.bottom())
                    stack.addDisc(point, radius, shades.of(p.z, plan.universeSizeZ).rgb());
            }
        });
    };
    drawPockets(dustFields(plan), PlacedKind::DustPocket);
    drawPockets(asteroidFields(plan), PlacedKind::AsteroidPocket);
    stack.draw(painter, topViewRect().toRect());
    painter.setRenderHint(QPainter::Antialiasing);

    // Start patches: 3000 m about each centre.
    const QColor patch = colourOf(PlacedKind::StartPatch);
    painter.setPen(QPen(patch, 0, Qt::DashLine));
    painter.setBrush(QColor(patch.red(), patch.green(), patch.blue(), 60));
    forEachPlaced(plan, PlacedKind::StartPatch, [&](const PlacedObject& object) {
        painter.drawEllipse(at(object.position), metres(3000), metres(3000));
    });
}

void MapPicture::drawDerelicts(QPainter& painter, const QRectF& visible) const
{
    const MapPlan& plan = m_plan;
    const auto at = [this](const Vec3& p) { return topView(p.x, p.y); };

    // Slipgate pairs: a line between the two ends, by size.
    QPointF firstEnd;
    forEachPlaced(plan, PlacedKind::GateEnd, [&](const PlacedObject& end) {
        if (!end.secondEnd) {
            firstEnd = at(end.position);
            return;
        }
        const QColor colour = colourOf(end.kind, end.set);
        const double radius = gateEndRadius(end.set);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(colour, 3.0 - double(end.set)));
        painter.drawLine(firstEnd, at(end.position));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(firstEnd, radius, radius);
        painter.drawEllipse(at(end.position), radius, radius);
    });

    // Crystals: diamonds, large and small.
    painter.setPen(QPen(Qt::white, 0));
    for (const PlacedKind kind : {PlacedKind::LargeCrystal, PlacedKind::SmallCrystal}) {
        const double size = crystalSize(kind == PlacedKind::LargeCrystal);
        Shades shades(colourOf(kind));
        forEachPlaced(plan, kind, [&](const PlacedObject& crystal) {
            const QPointF p = at(crystal.position);
            if (!visible.contains(p))
                return;
            const QPointF diamond[] = {p + QPointF(0, -size), p + QPointF(size, 0), p + QPointF(0, size),
                                       p + QPointF(-size, 0)};
            painter.setBrush(shades.of(crystal.position.z, plan.universeSizeZ));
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
        painter.setPen(QPen(kStartColour, 2));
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
    font.setPixelSize(lineHeight() - 3);
    font.setBold(false);
    painter.setFont(font);
    if (const double bar = scaleBarMetres(); bar > 0) {
        const QPointF left(12, m_width - 12);
        const QPointF right = left + QPointF(bar * m_scale, 0);
        painter.setPen(QPen(kTextColour, 2));
        painter.drawLine(left, right);
        painter.drawLine(left, left - QPointF(0, 5));
        painter.drawLine(right, right - QPointF(0, 5));
        painter.drawText(left + QPointF(0, -8), lengthText(bar));
    }
}

void MapPicture::drawSideView(QPainter& painter) const
{
    const MapPlan& plan = m_plan;
    // The side view: x across as in the top view, height up, the whole height range of the map.
    const QRectF side = sideViewRect();
    painter.setClipping(false);
    painter.setPen(QPen(QColor(70, 80, 120), 1));
    painter.setBrush(QColor(18, 24, 48));
    painter.drawRect(side);
    painter.setClipRect(side);
    const double zScale = plan.universeSizeZ > 0 ? side.height() / 2 / plan.universeSizeZ : 0;
    const auto sideAt = [&](const Vec3& p) { return QPointF(topView(p.x, 0).x(), side.center().y() - p.z * zScale); };
    painter.setPen(QPen(QColor(60, 70, 100), 0, Qt::DashLine));
    painter.drawLine(QPointF(side.left(), side.center().y()), QPointF(side.right(), side.center().y()));
    // Back to front, layer by layer; dots by the thousand on a large map,
    // composited in one go.
    StackedRaster dots;
    const int layers = std::max_element(std::begin(kLooks), std::end(kLooks), [](const KindLook& a, const KindLook& b) {
                           return a.sideLayer < b.sideLayer;
                       })->sideLayer;
    for (int layer = 0; layer <= layers; ++layer)
        for (const KindLook& look : kLooks) {
            if (look.sideLayer != layer || look.sideDot <= 0)
                continue;
            forEachPlaced(plan, look.kind, [&](const PlacedObject& object) {
                dots.addDisc(sideAt(object.position), look.sideDot, look.colour(object.set).rgb());
            });
        }
    dots.compose(*static_cast<QImage*>(painter.device()), side.toRect());
    // What the top view's shades mean, where this view shows the heights.
    painter.setPen(kTextColour);
    painter.drawText(
        side.adjusted(4, 2, -4, -2), Qt::AlignLeft | Qt::AlignTop,
        QFontMetricsF(painter.font())
            .elidedText(QStringLiteral("height: lighter above, darker below"), Qt::ElideRight, side.width() - 8));
    painter.setClipping(false);
}

void MapPicture::drawLegend(QPainter& painter) const
{
    // The summary on the left of the band below, the key on the right.
    const MapPlan& plan = m_plan;
    const QFont font = painter.font();
    const auto placedCountOf = [&](PlacedKind kind) {
        int count = 0;
        forEachPlaced(plan, kind, [&](const PlacedObject&) { ++count; });
        return count;
    };
    const int asteroids = placedCountOf(PlacedKind::AsteroidPocket);
    const int dust = placedCountOf(PlacedKind::DustPocket);
    const QStringList summary{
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
    };
    const QRectF band = legendRect();
    const int line = lineHeight();
    const double keysLeft = m_width * 0.62;
    const QFontMetricsF textMetrics(font);
    painter.setPen(kTextColour);
    for (int k = 0; k < summary.size(); ++k)
        painter.drawText(QPointF(10, band.top() + 4 + line * (k + 1) - 3),
                         textMetrics.elidedText(summary[k], Qt::ElideRight, keysLeft - 20));
    // The start marker's key, then each kind's keys (a slipgate's by its size).
    std::vector<std::pair<QString, QColor>> keys{{QStringLiteral("start"), kStartColour}};
    for (const KindLook& look : kLooks)
        for (std::size_t set = 0; set < look.keys.size(); ++set)
            if (look.keys[set])
                keys.emplace_back(QString::fromLatin1(look.keys[set]), look.colour(set));
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const QPointF key(keysLeft, band.top() + 4 + line * static_cast<double>(k + 1) - 3);
        painter.setPen(Qt::NoPen);
        painter.setBrush(keys[k].second);
        painter.drawEllipse(key + QPointF(0, -line / 3.0), 4, 4);
        painter.setPen(kTextColour);
        painter.drawText(key + QPointF(10, 0),
                         textMetrics.elidedText(keys[k].first, Qt::ElideRight, band.right() - key.x() - 12));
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
            consider({MapObject::Kind::Start, 0, p}, away({start.x, start.y, 0}), startDisc() + 2);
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
                             look.reach(plan, m_scale, object));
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
