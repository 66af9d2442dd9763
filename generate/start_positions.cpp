/*
 * Settles the map's dimensions and puts the players on a circle inside them. The circle's radius
 * is taken from universeSizeX, so a size has to be in the plan before the players are placed;
 * randomizeMapSize does both in that order, while setUniverseSize leaves the placing to its
 * caller.
 */
#include "generate/start_positions.h"

#include "plan/placement.h"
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
    // On a map size of 100000, d runs from 0 up to 15000, so the radius lies between 80000 and
    // 95000.
    const Single r = static_cast<Single>(plan.universeSizeX * 0.95 - d);

    plan.startPositions.resize(static_cast<std::size_t>(plan.numPlayers));
    StartPosition& first = plan.startPositions[0];
    first.x = r;
    first.y = 0;
    first.z = 0;
    first.heading = 180;

    turnForPlayers(plan, 0, r, [&](std::size_t p, Single angle, Single x, Single y) {
        StartPosition& start = plan.startPositions[p];
        start.x = x;
        start.y = y;
        start.z = 0;
        // Half a turn from the player's own angle points back at the centre. The sum is not
        // wrapped: an angle of 270 gives 450.
        start.heading = static_cast<Single>(angle + 180.0);
    });
}

}  // namespace kestrune
