/*
 * Draws how many large and small crystals a map has and places them: whole groups through
 * appendGroup, the remainder around the centre. The counts must be set before placeCrystals, which
 * replaces both lists.
 */
#include "generate/crystals.h"

#include "plan/placement.h"
#include "plan/random_source.h"

namespace kestrune {

namespace {

// Each coordinate lies between -5000 and 5000 and has its own reseed before the draw.
Vec3 centerPoint()
{
    Vec3 point;
    reseed();
    point.x = static_cast<Single>(uniform() * 10000.0 - 5000);
    reseed();
    point.y = static_cast<Single>(uniform() * 10000.0 - 5000);
    reseed();
    point.z = static_cast<Single>(uniform() * 10000.0 - 5000);
    return point;
}

void placeKind(const MapPlan& plan, OneBased<Vec3>& crystals, Integer n)
{
    crystals.clear();
    const int players = plan.numPlayers;
    if (n <= 0)
        return;
    if (n < players) {
        for (int e = 1; e <= n; ++e)
            crystals.append(centerPoint());
        return;
    }
    // 10 crystals for 4 players make 2 groups and 2 centre points.
    const Long q = integerDivide(n, players);
    const Long rem = mod(n, players);
    for (int g = 1; g <= q; ++g)
        appendGroup(plan, crystals);
    for (int k = 1; k <= rem; ++k)
        crystals.append(centerPoint());
}

}  // namespace

// Each count is from 0 to 20, large drawn first.
void chooseRandomCrystalCounts(MapPlan& plan)
{
    plan.numLargeCrystals = static_cast<Integer>(floor(uniform() * 21.0));
    plan.numSmallCrystals = static_cast<Integer>(floor(uniform() * 21.0));
}

void placeCrystals(MapPlan& plan)
{
    plan.piApprox = kPiApprox;
    placeKind(plan, plan.largeCrystals, plan.numLargeCrystals);
    placeKind(plan, plan.smallCrystals, plan.numSmallCrystals);
}

}  // namespace kestrune
