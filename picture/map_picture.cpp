#include "picture/map_picture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <utility>

#include <QFontMetricsF>
#include <QPainter>

#include "plan/fairness.h"

#include "plan/pocket_kinds.h"

namespace kestrune {

namespace {

constexpr double kDegrees = 3.14159265358979323846 / 180;
// Pockets up to this radius in pixels are stamped from one drawn copy.
constexpr double kLargestStamp = 150;
const QColor kCrystalColour(120, 255, 140);
const QColor kStartColour(255, 200, 0);
const QColor kTextColour(220, 225, 240);

// Higher objects are drawn lighter, lower ones darker.
QColor shaded(const QColor& colour, Single z, Single sizeZ)
{
    if (sizeZ <= 0 || z == 0)
        return colour;
    const double height = std::clamp(double(z) / sizeZ, -1.0, 1.0);
    return height > 0 ? colour.lighter(100 + static_cast<int>(height * 60))
                      : colour.darker(100 + static_cast<int>(-height * 80));
}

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

template <typename T>
std::size_t placed(const OneBased<T>& list, Integer count)
{
    return std::min<std::size_t>(list.size(), static_cast<std::size_t>(std::max<Integer>(count, 0)));
}

const OneBased<GatePair>& gatesOf(const MapPlan& plan, std::size_t size)
{
    const OneBased<GatePair>* gates[] = {&plan.largeGates, &plan.mediumGates, &plan.smallGates};
    return *gates[size];
}

Integer gateCount(const MapPlan& plan, std::size_t size)
{
    const Integer counts[] = {plan.numLargeGatePairs, plan.numMediumGatePairs, plan.numSmallGatePairs};
    return counts[size];
}

// Filled discs of one radius and colour, drawn once with smooth edges and
// then copied: far cheaper than rasterising every pocket's outline anew.
class DiscStamps {
public:
    void draw(QPainter& painter, QPointF center, double radius, const QColor& colour)
    {
        if (radius > kLargestStamp) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawEllipse(center, radius, radius);
            return;
        }
        const QImage& stamp = stampFor(radius, colour);
        const double half = stamp.width() / 2.0;
        painter.drawImage(
            QPoint(static_cast<int>(std::lround(center.x() - half)), static_cast<int>(std::lround(center.y() - half))),
            stamp);
    }

private:
    const QImage& stampFor(double radius, const QColor& colour)
    {
        // A quarter of a pixel is as fine as a radius can be told apart.
        const auto key = std::make_pair(static_cast<int>(std::lround(radius * 4)), colour.rgb());
        auto found = m_stamps.find(key);
        if (found != m_stamps.end())
            return found->second;
        const int side = static_cast<int>(std::ceil(radius)) * 2 + 2;
        QImage stamp(side, side, QImage::Format_ARGB32_Premultiplied);
        stamp.fill(Qt::transparent);
        QPainter painter(&stamp);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(QPointF(side / 2.0, side / 2.0), radius, radius);
        painter.end();
        return m_stamps.emplace(key, std::move(stamp)).first->second;
    }

    std::map<std::pair<int, QRgb>, QImage> m_stamps;
};

}  // namespace

MapPicture::MapPicture(const MapPlan& plan, int width, MapView view)
    : m_plan(plan)
    , m_width(std::max(100, width))
    , m_view(view)
{
    m_view.zoom = std::max(1.0, m_view.zoom);
    m_scale = plan.universeSizeX > 0 ? m_view.zoom * (m_width / 2.0 - 8) / plan.universeSizeX : 0;
}

int MapPicture::lineHeight() const
{
    return std::max(9, m_width / 70) + 3;
}

double MapPicture::startDisc() const
{
    return std::max(10, m_width / 60) * 0.75;
}

int MapPicture::height() const
{
    // Five summary lines below the side view.
    return m_width + m_width / 5 + 5 * lineHeight() + 12;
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

    // A faint outline through each group shows its symmetry.
    const auto groupOutline = [&](const OneBased<Vec3>& points, std::size_t first, const QColor& colour) {
        if (plan.numPlayers < 2 || first + static_cast<std::size_t>(plan.numPlayers) - 1 > points.size())
            return;
        QPolygonF outline;
        for (int k = 0; k < plan.numPlayers; ++k)
            outline << at(points.at(first + static_cast<std::size_t>(k)));
        QColor faint = colour;
        faint.setAlpha(60);
        painter.setPen(QPen(faint, 0));
        painter.drawPolygon(outline);
    };

    DiscStamps stamps;
    const auto drawPockets = [&](const auto& kind, const QColor& colour) {
        if (kind.numPockets == 0)
            return;
        const std::size_t last = placed(kind.pockets, kind.numSets);
        for (std::size_t i = 1; i <= last; ++i) {
            const auto& set = kind.pockets.at(i);
            const bool centerSet = static_cast<Integer>(i) == kind.numSets && kind.numCenterPockets > 0;
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setBrush(Qt::NoBrush);
            if (!centerSet && i <= kind.setGroups.size())
                for (std::size_t g = 0; g < std::size_t(std::max<Integer>(kind.setGroups.at(i), 0)); ++g)
                    groupOutline(set.positions, g * static_cast<std::size_t>(plan.numPlayers) + 1, colour);
            painter.setRenderHint(QPainter::Antialiasing);
            const double radius = metres(set.radius);
            for (const Vec3& p : set.positions) {
                const QPointF point = at(p);
                if (visible.adjusted(-radius, -radius, radius, radius).contains(point))
                    stamps.draw(painter, point, radius, shaded(colour, p.z, plan.universeSizeZ));
            }
        }
    };
    drawPockets(dustFields(plan), dustColour());
    drawPockets(asteroidFields(plan), asteroidColour());

    // Start patches: 3000 m about each centre.
    const bool patch =
        std::any_of(plan.startPatchRocks.begin(), plan.startPatchRocks.end(), [](Integer rocks) { return rocks != 0; });
    if (patch) {
        painter.setPen(QPen(QColor(255, 220, 120), 0, Qt::DashLine));
        painter.setBrush(QColor(255, 220, 120, 60));
        for (const Vec3& p : plan.startPatchCenters)
            painter.drawEllipse(at(p), metres(3000), metres(3000));
    }
}

void MapPicture::drawDerelicts(QPainter& painter, const QRectF& visible) const
{
    const MapPlan& plan = m_plan;
    const auto at = [this](const Vec3& p) { return topView(p.x, p.y); };

    // Slipgate pairs: a line between the two ends, by size.
    for (std::size_t size = 0; size < 3; ++size) {
        const OneBased<GatePair>& gates = gatesOf(plan, size);
        const double end = gateEndRadius(size);
        for (std::size_t e = 1; e <= placed(gates, gateCount(plan, size)); ++e) {
            const GatePair& pair = gates.at(e);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(QPen(gateColour(size), 3.0 - double(size)));
            painter.drawLine(at(pair.endA), at(pair.endB));
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(gateColour(size));
            painter.drawEllipse(at(pair.endA), end, end);
            painter.drawEllipse(at(pair.endB), end, end);
        }
    }

    // Crystals: diamonds, large and small.
    const auto drawCrystals = [&](const OneBased<Vec3>& crystals, Integer count, double size) {
        painter.setPen(QPen(Qt::white, 0));
        for (std::size_t e = 1; e <= placed(crystals, count); ++e) {
            const QPointF p = at(crystals.at(e));
            if (!visible.contains(p))
                continue;
            const QPointF diamond[] = {p + QPointF(0, -size), p + QPointF(size, 0), p + QPointF(0, size),
                                       p + QPointF(-size, 0)};
            painter.setBrush(shaded(kCrystalColour, crystals.at(e).z, plan.universeSizeZ));
            painter.drawPolygon(diamond, 4);
        }
    };
    drawCrystals(plan.largeCrystals, plan.numLargeCrystals, crystalSize(true));
    drawCrystals(plan.smallCrystals, plan.numSmallCrystals, crystalSize(false));
}

void MapPicture::drawStarts(QPainter& painter) const
{
    const MapPlan& plan = m_plan;
    // Numbered markers with their heading.
    QFont font = painter.font();
    font.setPixelSize(std::max(10, m_width / 60));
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
    painter.setPen(Qt::NoPen);
    const auto sideDots = [&](const auto& kind, const QColor& colour) {
        if (kind.numPockets == 0)
            return;
        painter.setBrush(colour);
        for (std::size_t i = 1; i <= placed(kind.pockets, kind.numSets); ++i)
            for (const Vec3& p : kind.pockets.at(i).positions)
                painter.drawEllipse(sideAt(p), 2.5, 2.5);
    };
    sideDots(dustFields(plan), dustColour());
    sideDots(asteroidFields(plan), asteroidColour());
    painter.setBrush(kCrystalColour);
    for (const auto& [crystals, count] :
         {std::pair{&plan.largeCrystals, plan.numLargeCrystals}, std::pair{&plan.smallCrystals, plan.numSmallCrystals}})
        for (std::size_t e = 1; e <= placed(*crystals, count); ++e)
            painter.drawEllipse(sideAt(crystals->at(e)), 2, 2);
    for (std::size_t size = 0; size < 3; ++size) {
        painter.setBrush(gateColour(size));
        const OneBased<GatePair>& gates = gatesOf(plan, size);
        for (std::size_t e = 1; e <= placed(gates, gateCount(plan, size)); ++e) {
            painter.drawEllipse(sideAt(gates.at(e).endA), 2, 2);
            painter.drawEllipse(sideAt(gates.at(e).endB), 2, 2);
        }
    }
    painter.setClipping(false);
}

void MapPicture::drawLegend(QPainter& painter) const
{
    // The summary on the left of the band below, the key on the right.
    const MapPlan& plan = m_plan;
    const QFont font = painter.font();
    const auto placedPockets = [](const auto& kind) {
        int pockets = 0;
        if (kind.numPockets != 0)
            for (std::size_t i = 1; i <= placed(kind.pockets, kind.numSets); ++i)
                pockets += static_cast<int>(kind.pockets.at(i).positions.size());
        return pockets;
    };
    const int asteroids = placedPockets(asteroidFields(plan));
    const int dust = placedPockets(dustFields(plan));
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
    const QStringList keys{QStringLiteral("start"), QStringLiteral("asteroids"), QStringLiteral("dust"),
                           QStringLiteral("crystals"), QStringLiteral("slipgates")};
    const QColor keyColours[] = {kStartColour, asteroidColour(), dustColour(), kCrystalColour, gateColour(0)};
    for (int k = 0; k < keys.size(); ++k) {
        const QPointF key(keysLeft, band.top() + 4 + line * (k + 1) - 3);
        painter.setPen(Qt::NoPen);
        painter.setBrush(keyColours[k]);
        painter.drawEllipse(key + QPointF(0, -line / 3.0), 4, 4);
        painter.setPen(kTextColour);
        painter.drawText(key + QPointF(10, 0), keys[k]);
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
    for (std::size_t size = 0; size < 3 && found.kind == MapObject::Kind::None; ++size) {
        const OneBased<GatePair>& gates = gatesOf(plan, size);
        for (std::size_t e = 1; e <= placed(gates, gateCount(plan, size)); ++e) {
            consider({MapObject::Kind::GateEnd, size, e}, away(gates.at(e).endA), gateEndRadius(size) + 3);
            consider({MapObject::Kind::GateEnd, size, e}, away(gates.at(e).endB), gateEndRadius(size) + 3);
        }
    }
    if (found.kind != MapObject::Kind::None)
        return found;
    for (const bool large : {true, false}) {
        const OneBased<Vec3>& crystals = large ? plan.largeCrystals : plan.smallCrystals;
        const auto kind = large ? MapObject::Kind::LargeCrystal : MapObject::Kind::SmallCrystal;
        for (std::size_t e = 1; e <= placed(crystals, large ? plan.numLargeCrystals : plan.numSmallCrystals); ++e)
            consider({kind, 0, e}, away(crystals.at(e)), crystalSize(large) + 2);
    }
    if (found.kind != MapObject::Kind::None)
        return found;
    const auto pockets = [&](const auto& fields, MapObject::Kind kind) {
        if (fields.numPockets == 0 || found.kind != MapObject::Kind::None)
            return;
        for (std::size_t i = 1; i <= placed(fields.pockets, fields.numSets); ++i) {
            const auto& set = fields.pockets.at(i);
            for (std::size_t e = 1; e <= set.positions.size(); ++e)
                consider({kind, i, e}, away(set.positions.at(e)), std::max(3.0, set.radius * m_scale));
        }
    };
    pockets(asteroidFields(plan), MapObject::Kind::AsteroidPocket);
    pockets(dustFields(plan), MapObject::Kind::DustPocket);
    return found;
}

QString MapPicture::describe(const MapObject& object) const
{
    const MapPlan& plan = m_plan;
    const auto mixText = [](const auto& mix) {
        QStringList weights;
        for (const Integer weight : mix)
            weights << QString::number(weight);
        return weights.join(QLatin1Char(':'));
    };
    const auto roundedRUs = [](double rus) { return QString::number(std::llround(rus)); };
    const auto pocketText = [&](const auto& fields, const QString& kind, const QString& items) {
        const auto& set = fields.pockets.at(object.set);
        const bool center = static_cast<Integer>(object.set) == fields.numSets && fields.numCenterPockets > 0;
        const QString heading = QStringLiteral("%1 pocket, set %2%3")
                                    .arg(kind)
                                    .arg(object.set)
                                    .arg(center ? QStringLiteral(" (centre)") : QString());
        return QStringLiteral("%1\n%2 %3, radius %4\nmix %5\n%6 RUs")
            .arg(heading)
            .arg(countPerPocket(set))
            .arg(items, lengthText(set.radius), mixText(set.mix), roundedRUs(pocketRUs(set)));
    };
    switch (object.kind) {
    case MapObject::Kind::None:
        return {};
    case MapObject::Kind::Start: {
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
    case MapObject::Kind::AsteroidPocket:
        return pocketText(asteroidFields(plan), QStringLiteral("Asteroid"), QStringLiteral("rocks"));
    case MapObject::Kind::DustPocket:
        return pocketText(dustFields(plan), QStringLiteral("Dust"), QStringLiteral("clouds"));
    case MapObject::Kind::LargeCrystal:
        return QStringLiteral("Large crystal");
    case MapObject::Kind::SmallCrystal:
        return QStringLiteral("Small crystal");
    case MapObject::Kind::GateEnd: {
        static const char* sizes[] = {"Large", "Medium", "Small"};
        const GatePair& pair = gatesOf(plan, object.set).at(object.entry);
        const double length = std::hypot(double(pair.endB.x) - pair.endA.x, double(pair.endB.y) - pair.endA.y,
                                         double(pair.endB.z) - pair.endA.z);
        return QStringLiteral("%1 slipgate pair %2\nlength %3")
            .arg(QLatin1String(sizes[object.set]))
            .arg(object.entry)
            .arg(lengthText(length));
    }
    }
    return {};
}

}  // namespace kestrune
