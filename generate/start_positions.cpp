#include "generate/start_positions.h"

#include <cmath>

#include "plan/random_source.h"

namespace kestrune {

void setUniverseSize(MapPlan& plan, Single sizeX, Single sizeZ, Single verticalSpread)
{
    plan.universeSizeX = sizeX;
    plan.universeSizeY = sizeX;
    plan.universeSizeZ = sizeZ;
    plan.verticalSpread = verticalSpread;
}

void randomizeMapSize(MapPlan& plan)
{
    reseed();
    const Single size = static_cast<Single>(50000 + uniform() * 150000.0);
    plan.universeSizeX = size;
    plan.universeSizeY = size;
    plan.universeSizeZ = static_cast<Single>(10000 + uniform() * 90000.0);
    plan.verticalSpread = static_cast<Single>(0.15 + uniform() * 0.85);
    placeStartPositions(plan);
}

void placeStartPositions(MapPlan& plan)
{
    plan.piApprox = kPiApprox;
    plan.playerAngleStep = static_cast<Single>(360.0 / plan.numPlayers);
    reseed();
    const Single d = static_cast<Single>(uniform() * (plan.universeSizeX * 0.15));
    const Single r = static_cast<Single>(plan.universeSizeX * 0.95 - d);

    plan.startPositions.resize(static_cast<std::size_t>(plan.numPlayers));
    StartPosition& first = plan.startPositions[0];
    first.x = r;
    first.y = 0;
    first.z = 0;
    first.heading = 180;

    Single angle = 0;
    for (int p = 1; p < plan.numPlayers; ++p) {
        angle = angle + plan.playerAngleStep;
        StartPosition& start = plan.startPositions[static_cast<std::size_t>(p)];
        start.x = static_cast<Single>(r * std::cos(radians(angle, plan.piApprox)));
        start.y = static_cast<Single>(r * std::sin(radians(angle, plan.piApprox)));
        start.z = 0;
        start.heading = static_cast<Single>(angle + 180.0);
    }
}

}  // namespace kestrune
