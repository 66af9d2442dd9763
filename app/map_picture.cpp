/*
 * Paints a map plan into one image: a square top view, and below it a strip that shows the
 * heights. draw does the painting in layers, so what comes later covers what came before: disc,
 * pockets, start patches, slipgates, crystals, start markers, side view, legend. topView turns map
 * metres into pixels for the top view and also gives the side view its x, which keeps the two
 * aligned. The plan is only read, and several of its lists count from 1.
 */
#include "app/map_picture.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "plan/pocket_kinds.h"

namespace kestrune {

namespace {

constexpr double kDegrees = 3.14159265358979323846 / 180;

// Higher objects are drawn lighter, lower ones darker.
QColor shaded(const QColor& colour, Single z, Single sizeZ)
{
    // Without a height range there is nothing to compare with, and the division below would be by
    // zero.
    if (sizeZ <= 0 || z == 0)
        return colour;
    // The clamp keeps points outside the range at the extreme shade. At half the height range the
    // colour becomes lighter(130), at the very bottom darker(180).
    const double height = std::clamp(double(z) / sizeZ, -1.0, 1.0);
    return height > 0 ? colour.lighter(100 + static_cast<int>(height * 60)) : colour.darker(100 + static_cast<int>(-height * 80));
}

QColor gateColour(int size)
{
    // Indexed by size: 0 large, 1 medium, 2 small, the same order as the gate lists in draw. The
    // index is not checked, so callers must stay within 0 to 2.
    static const QColor colours[] = {{240, 80, 200}, {190, 120, 255}, {150, 200, 255}};
    return colours[size];
}

}  // namespace

// Only a reference to the plan is kept, so the plan must outlive the picture. Widths under 100 are
// raised to 100.
MapPicture::MapPicture(const MapPlan& plan, int width)
    : m_plan(plan)
    , m_width(std::max(100, width))
{
}

int MapPicture::height() const
{
    // The top view takes a square of m_width, the side view a further fifth: width 1000 gives
    // height 1200.
    return m_width + m_width / 5;
}

QPointF MapPicture::topView(Single x, Single y) const
{
    const double half = m_width / 2.0;
    // universeSizeX is the distance from the centre to the edge, and 8 pixels stay free around the
    // disc. At width 1000 the point x = universeSizeX lands at 500 + 492 = 992. A plan with no
    // size puts every point in the centre instead of dividing by zero.
    const double scale = m_plan.universeSizeX > 0 ? (half - 8) / m_plan.universeSizeX : 0;
    // y is subtracted because image rows grow downwards while the map's y grows upwards.
    return {half + x * scale, half - y * scale};
}

QImage MapPicture::draw() const
{
    const MapPlan& plan = m_plan;
    QImage image(m_width, height(), QImage::Format_RGB32);
    image.fill(background());
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    const double half = m_width / 2.0;
    // The same scale as in topView, needed here for lengths. Change both together, or radii and
    // positions no longer agree.
    const double scale = plan.universeSizeX > 0 ? (half - 8) / plan.universeSizeX : 0;
    const QPointF centre(half, half);
    const auto at = [this](const Vec3& p) { return topView(p.x, p.y); };
    // Small lengths are raised to 1.5 pixels so they stay visible. With universeSizeX 100000 at
    // width 1000, 3000 m become 14.76 pixels, while 200 m would be 0.98 and are drawn as 1.5.
    const auto metres = [scale](double length) { return std::max(1.5, length * scale); };

    // The map's disc and the square in which points are drawn.
    painter.setPen(QPen(QColor(70, 80, 120), 1.5));
    painter.setBrush(QColor(18, 24, 48));
    painter.drawEllipse(centre, half - 8, half - 8);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(60, 70, 100), 1, Qt::DashLine));
    // edgeMargin acts as a fraction of the map's size: 0.75 at width 1000 puts the sides 369
    // pixels from the centre.
    const double square = plan.edgeMargin * plan.universeSizeX * scale;
    painter.drawRect(QRectF(half - square, half - square, 2 * square, 2 * square));

    // A faint outline through each group shows its symmetry.
    const auto groupOutline = [&](const OneBased<Vec3>& points, std::size_t first, const QColor& colour) {
        // first counts from 1 and a group fills numPlayers places in a row. A group that would run
        // past the end of the list is left out, as is one with fewer than two points.
        if (plan.numPlayers < 2 || first + plan.numPlayers - 1 > points.size())
            return;
        QPolygonF outline;
        for (int k = 0; k < plan.numPlayers; ++k)
            outline << at(points.at(first + static_cast<std::size_t>(k)));
        QColor faint = colour;
        faint.setAlpha(60);
        painter.setPen(QPen(faint, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolygon(outline);
    };

    const auto drawPockets = [&](const auto& kind, const QColor& colour) {
        if (kind.numPockets == 0)
            return;
        // Bounded by both the count and the list, so a plan whose sets are not filled in yet draws
        // what it has.
        for (int i = 1; i <= kind.numSets && i <= static_cast<int>(kind.pockets.size()); ++i) {
            const auto& set = kind.pockets.at(static_cast<std::size_t>(i));
            // When there are centre pockets, the last set holds them. They are not one per player,
            // so they get no outline.
            const bool centreSet = i == kind.numSets && kind.numCenterPockets > 0;
            // Groups lie one after another in the set: with 5 players they start at positions 1, 6
            // and 11.
            if (!centreSet && i <= static_cast<int>(kind.setGroups.size()))
                for (std::size_t g = 0; g < std::size_t(kind.setGroups.at(static_cast<std::size_t>(i))); ++g)
                    groupOutline(set.positions, g * plan.numPlayers + 1, colour);
            // groupOutline leaves its own pen and brush set, so the pen is cleared again before
            // the discs are filled.
            painter.setPen(Qt::NoPen);
            for (const Vec3& p : set.positions) {
                painter.setBrush(shaded(colour, p.z, plan.universeSizeZ));
                painter.drawEllipse(at(p), metres(set.radius), metres(set.radius));
            }
        }
    };
    // Dust goes first so that asteroid pockets stay visible where the two overlap.
    drawPockets(dustFields(plan), dustColour());
    drawPockets(asteroidFields(plan), asteroidColour());

    // Start patches: 3000 m about each centre.
    const bool patch = std::any_of(plan.startPatchRocks.begin(), plan.startPatchRocks.end(), [](Integer rocks) { return rocks != 0; });
    if (patch) {
        painter.setPen(QPen(QColor(255, 220, 120), 1.5, Qt::DashLine));
        painter.setBrush(QColor(255, 220, 120, 60));
        for (const Vec3& p : plan.startPatchCenters)
            painter.drawEllipse(at(p), metres(3000), metres(3000));
    }

    // Slipgate pairs: a line between the two ends, by size.
    const OneBased<GatePair>* gates[] = {&plan.largeGates, &plan.mediumGates, &plan.smallGates};
    // Must keep the order of the gates array above, since one index reads both.
    const Integer gateCounts[] = {plan.numLargeGatePairs, plan.numMediumGatePairs, plan.numSmallGatePairs};
    for (int size = 0; size < 3; ++size) {
        const double width = 3.0 - size;
        // The list and its count may differ in length; the shorter one decides.
        for (std::size_t e = 1; e <= std::min<std::size_t>(gates[size]->size(), gateCounts[size]); ++e) {
            const GatePair& pair = gates[size]->at(e);
            painter.setPen(QPen(gateColour(size), width));
            painter.drawLine(at(pair.endA), at(pair.endB));
            painter.setBrush(gateColour(size));
            painter.drawEllipse(at(pair.endA), width + 2, width + 2);
            painter.drawEllipse(at(pair.endB), width + 2, width + 2);
        }
    }

    // Crystals: diamonds, large and small.
    const auto drawCrystals = [&](const OneBased<Vec3>& crystals, Integer count, double size, const QColor& colour) {
        for (std::size_t e = 1; e <= std::min<std::size_t>(crystals.size(), count); ++e) {
            const QPointF p = at(crystals.at(e));
            // Corners run from the top clockwise. size is the distance from centre to corner in
            // pixels, not metres, so crystals look the same on every map.
            const QPointF diamond[] = {p + QPointF(0, -size), p + QPointF(size, 0), p + QPointF(0, size), p + QPointF(-size, 0)};
            painter.setPen(QPen(Qt::white, 0.8));
            painter.setBrush(shaded(colour, crystals.at(e).z, plan.universeSizeZ));
            painter.drawPolygon(diamond, 4);
        }
    };
    drawCrystals(plan.largeCrystals, plan.numLargeCrystals, 7, QColor(120, 255, 140));
    drawCrystals(plan.smallCrystals, plan.numSmallCrystals, 4, QColor(120, 255, 140));

    // Start positions: numbered markers with their heading.
    QFont font = painter.font();
    font.setPixelSize(std::max(10, m_width / 60));
    font.setBold(true);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    // An angle step of zero is taken to mean that the start positions are not worked out yet, and
    // no markers are drawn.
    const bool placed = plan.playerAngleStep != 0;
    for (std::size_t p = 0; placed && p < plan.startPositions.size(); ++p) {
        const StartPosition& start = plan.startPositions[p];
        const QPointF marker = topView(start.x, start.y);
        // Headings are degrees counted anticlockwise from the x axis. The sine is negated below
        // for the downward rows, so 90 points up.
        const double heading = start.heading * kDegrees;
        // The disc holds its number; the heading reaches out beyond it.
        const double disc = font.pixelSize() * 0.75;
        // At width 1000 the font is 16 pixels, the disc radius 12 and the reach 12 + 25 = 37.
        const double reach = disc + std::max(6.0, m_width / 40.0);
        painter.setPen(QPen(QColor(255, 200, 0), 2));
        painter.drawLine(marker, marker + QPointF(std::cos(heading) * reach, -std::sin(heading) * reach));
        painter.setBrush(QColor(255, 200, 0));
        painter.drawEllipse(marker, disc, disc);
        painter.setPen(Qt::black);
        const QString number = QString::number(p + 1);
        // drawText takes the left end of the baseline, so the text moves left by half its width
        // and down by half of ascent less descent to sit in the middle.
        painter.drawText(marker + QPointF(-metrics.horizontalAdvance(number) / 2.0, (metrics.ascent() - metrics.descent()) / 2.0), number);
    }

    // The side view: x across, height up, the whole height range of the map.
    const QRectF side(8, m_width + 4, m_width - 16, m_width / 5.0 - 12);
    painter.setPen(QPen(QColor(70, 80, 120), 1));
    painter.setBrush(QColor(18, 24, 48));
    painter.drawRect(side);
    // Heights run from -universeSizeZ at the bottom edge to +universeSizeZ at the top. This scale
    // is separate from the one for x, so slopes are not true to scale.
    const double zScale = plan.universeSizeZ > 0 ? side.height() / 2 / plan.universeSizeZ : 0;
    const auto sideAt = [&](const Vec3& p) { return QPointF(topView(p.x, 0).x(), side.center().y() - p.z * zScale); };
    painter.setPen(QPen(QColor(60, 70, 100), 1, Qt::DashLine));
    painter.drawLine(QPointF(side.left(), side.center().y()), QPointF(side.right(), side.center().y()));
    painter.setPen(Qt::NoPen);
    const auto sideDots = [&](const auto& kind, const QColor& colour) {
        if (kind.numPockets == 0)
            return;
        painter.setBrush(colour);
        for (const auto& set : kind.pockets)
            for (const Vec3& p : set.positions)
                painter.drawEllipse(sideAt(p), 2.5, 2.5);
    };
    sideDots(dustFields(plan), dustColour());
    sideDots(asteroidFields(plan), asteroidColour());
    painter.setBrush(QColor(120, 255, 140));
    for (const OneBased<Vec3>* crystals : {&plan.largeCrystals, &plan.smallCrystals})
        for (const Vec3& p : *crystals)
            painter.drawEllipse(sideAt(p), 2, 2);
    for (int size = 0; size < 3; ++size) {
        painter.setBrush(gateColour(size));
        for (const GatePair& pair : *gates[size]) {
            painter.drawEllipse(sideAt(pair.endA), 2, 2);
            painter.drawEllipse(sideAt(pair.endB), 2, 2);
        }
    }

    // The legend, in the corner the disc leaves free, where there is room for it.
    if (m_width < 360)
        return image;
    // Counts the positions held in the sets; numPockets only decides whether there is anything to
    // count.
    const auto placedPockets = [](const auto& kind) {
        int placed = 0;
        if (kind.numPockets != 0)
            for (const auto& set : kind.pockets)
                placed += static_cast<int>(set.positions.size());
        return placed;
    };
    const int asteroids = placedPockets(asteroidFields(plan));
    const int dust = placedPockets(dustFields(plan));
    const QStringList legend{
        QString::fromStdString(plan.mapName) + QStringLiteral(" [%1]").arg(plan.numPlayers),
        QStringLiteral("%1 x %2 x %3 m").arg(static_cast<long>(plan.universeSizeX)).arg(static_cast<long>(plan.universeSizeY)).arg(static_cast<long>(plan.universeSizeZ)),
        QStringLiteral("%1 asteroid, %2 dust pockets").arg(asteroids).arg(dust),
        QStringLiteral("%1 large, %2 small crystals").arg(plan.numLargeCrystals).arg(plan.numSmallCrystals),
        QStringLiteral("%1 / %2 / %3 slipgate pairs").arg(plan.numLargeGatePairs).arg(plan.numMediumGatePairs).arg(plan.numSmallGatePairs),
    };
    font.setPixelSize(std::max(9, m_width / 70));
    font.setBold(false);
    painter.setFont(font);
    painter.setPen(QColor(220, 225, 240));
    const int lineHeight = font.pixelSize() + 3;
    for (int line = 0; line < legend.size(); ++line)
        painter.drawText(QPointF(10, 8 + lineHeight * (line + 1)), legend[line]);
    const QStringList keys{QStringLiteral("asteroids"), QStringLiteral("dust"), QStringLiteral("crystals"), QStringLiteral("slipgates")};
    // Same order as keys. The slipgate entry shows the colour of the large pairs only.
    const QColor keyColours[] = {asteroidColour(), dustColour(), QColor(120, 255, 140), gateColour(0)};
    for (int k = 0; k < keys.size(); ++k) {
        // Counted up from the bottom of the top view: at width 1000 the four baselines run from
        // 924 to 975.
        const QPointF at(m_width - 110, m_width - 8 - lineHeight * (keys.size() - k));
        painter.setPen(Qt::NoPen);
        painter.setBrush(keyColours[k]);
        painter.drawEllipse(at + QPointF(0, -lineHeight / 3.0), 4, 4);
        painter.setPen(QColor(220, 225, 240));
        painter.drawText(at + QPointF(10, 0), keys[k]);
    }
    return image;
}

}  // namespace kestrune
