#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "plan/map_plan.h"

namespace kestrune {

struct DrawnPoint {
    Vec3 point;
    Single r = 0;  // horizontal distance from the vertical axis
};

enum class Reseeds { BeforeEachCoordinate, None };

// A random point in the square of half-width edgeMargin times the map size,
// inside the disc of radius universeSizeX, with a reseed before each
// coordinate unless the caller reseeds for itself.
DrawnPoint drawMapPoint(const MapPlan& plan, Reseeds reseeds = Reseeds::BeforeEachCoordinate);

// The drawn point's polar angle in degrees, converted with piApprox; a point on
// the y axis lies at 90 or 270 degrees, the origin at 0.
Single polarAngle(const Vec3& point, Single piApprox);

// Turns a point at distance r and polar angle `angle` (degrees) for each
// further player, one more playerAngleStep each: visit(p, angle, x, y) for
// p = 1 to numPlayers - 1, entry p of the per-player lists.
template <typename Visit>
void turnForPlayers(const MapPlan& plan, Single angle, Single r, Visit visit)
{
    for (int p = 1; p < plan.numPlayers; ++p) {
        angle = angle + plan.playerAngleStep;
        const double turned = radians(angle, plan.piApprox);
        visit(static_cast<std::size_t>(p), angle, static_cast<Single>(r * std::cos(turned)),
              static_cast<Single>(r * std::sin(turned)));
    }
}

// The numPlayers - 1 copies of a point for the further players, each turned by
// one more playerAngleStep, at the point's distance r and height.
std::vector<Vec3> copyForPlayers(const MapPlan& plan, const Vec3& point, Single r);

// Appends a drawn point and its copies: one group of one object per player.
void appendGroup(const MapPlan& plan, OneBased<Vec3>& positions);

}  // namespace kestrune
