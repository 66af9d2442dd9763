/*
 * Checks that a point and the entries after it, one for each further player, are turned copies
 * about the z axis, by their height, distance from the axis and x.
 */
#pragma once

#include <cmath>
#include <cstddef>

#include "plan/map_plan.h"
#include "plan/placement.h"

namespace kestrune::test {

// True when entries first+1 .. first+players-1 are turned copies of entry first.
inline bool isGroup(const MapPlan& plan, const OneBased<Vec3>& points, std::size_t first)
{
    const Vec3& base = points.at(first);
    float angle = polarAngle(base, kPiApprox);
    for (int k = 1; k < plan.numPlayers; ++k) {
        const Vec3& copy = points.at(first + static_cast<std::size_t>(k));
        if (copy.z != base.z || std::fabs(std::hypot(copy.x, copy.y) - std::hypot(base.x, base.y)) > 0.05)
            return false;
        // The angle is in degrees and adds up, so copy k is expected k steps past the first entry.
        angle += plan.playerAngleStep;
        const double expectedX = std::hypot(base.x, base.y) * std::cos(angle * double(kPiApprox) / 180);
        if (std::fabs(copy.x - expectedX) > 1)
            return false;
    }
    return true;
}

}  // namespace kestrune::test
