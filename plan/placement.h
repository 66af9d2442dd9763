#pragma once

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

// The numPlayers - 1 copies of a point for the further players, each turned by
// one more playerAngleStep, at the point's distance r and height.
std::vector<Vec3> copyForPlayers(const MapPlan& plan, const Vec3& point, Single r);

// Appends a drawn point and its copies: one group of one object per player.
void appendGroup(const MapPlan& plan, OneBased<Vec3>& positions);

}  // namespace kestrune
