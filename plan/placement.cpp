/*
 * Draws random points on the map and repeats them for the players. appendGroup ties the steps
 * together: drawMapPoint gives a point and its distance r from the centre in the x-y plane,
 * polarAngle gives its direction, and copyForPlayers hands both to turnForPlayers and collects the
 * results.
 */
#include "plan/placement.h"

#include <cmath>

#include "plan/random_source.h"

namespace kestrune {

DrawnPoint drawMapPoint(const MapPlan& plan, Reseeds reseeds)
{
    const double m = plan.edgeMargin;
    const double v = plan.verticalSpread;
    const double sizeX = plan.universeSizeX;
    const double sizeY = plan.universeSizeY;
    const double sizeZ = plan.universeSizeZ;
    const auto reseedIfAsked = [reseeds] {
        if (reseeds == Reseeds::BeforeEachCoordinate)
            reseed();
    };
    // A point too far from the centre is thrown away and all three coordinates are drawn again.
    // universeSizeX must be above 0, or no r is small enough and the loop never ends.
    for (;;) {
        DrawnPoint drawn;
        reseedIfAsked();
        drawn.point.x = static_cast<Single>(2 * m * sizeX * uniform() - sizeX * m);
        reseedIfAsked();
        drawn.point.y = static_cast<Single>(2 * m * sizeY * uniform() - sizeY * m);
        reseedIfAsked();
        drawn.point.z = static_cast<Single>(2 * m * v * sizeZ * uniform() - sizeZ * (v * m));
        drawn.r = static_cast<Single>(
            std::sqrt(double(drawn.point.x) * drawn.point.x + double(drawn.point.y) * drawn.point.y));
        if (drawn.r < plan.universeSizeX)
            return drawn;
    }
}

Single polarAngle(const Vec3& point, Single piApprox)
{
    if (point.x == 0) {
        if (point.y > 0)
            return 90;
        return point.y < 0 ? 270 : 0;
    }
    // atan covers only -90 to 90 degrees, so a point with negative x gets half a turn more: (-1,
    // 1) gives about -45, then 135.
    Single angle = static_cast<Single>(std::atan(double(point.y) / point.x) * 180.0 / piApprox);
    if (point.x < 0)
        angle = angle + 180.0f;
    return angle;
}

std::vector<Vec3> copyForPlayers(const MapPlan& plan, const Vec3& point, Single r)
{
    std::vector<Vec3> copies;
    // Only x and y turn; each copy keeps the point's z.
    turnForPlayers(plan, polarAngle(point, plan.piApprox), r, [&](std::size_t, Single, Single x, Single y) {
        copies.push_back({x, y, point.z});
    });
    return copies;
}

void appendGroup(const MapPlan& plan, OneBased<Vec3>& positions)
{
    const DrawnPoint drawn = drawMapPoint(plan);
    positions.append(drawn.point);
    for (const Vec3& copy : copyForPlayers(plan, drawn.point, drawn.r))
        positions.append(copy);
}

}  // namespace kestrune
