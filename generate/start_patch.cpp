/*
 * Fills in the rocks that lie near each player's start: how many of each class, and one centre per
 * player. The centres are worked out from the start positions, so those must be in the plan first.
 */
#include "generate/start_patch.h"

#include "plan/placement.h"
#include "plan/random_source.h"

namespace kestrune {

void setStartPatchRocks(MapPlan& plan, const std::array<Integer, 4>& rocks)
{
    for (int k = 1; k <= kStartPatchClasses; ++k)
        plan.startPatchRocks.at(k) = rocks[static_cast<std::size_t>(k - 1)];
}

void placeStartPatches(MapPlan& plan)
{
    plan.piApprox = kPiApprox;
    plan.startPatchCenters.assign(static_cast<std::size_t>(plan.numPlayers), Vec3{});
    const StartPosition& first = plan.startPositions.at(0);
    // Gives 40500 for a first start at x = 47500; turnForPlayers then carries this point round to
    // the other players.
    const Vec3 center0{static_cast<Single>(first.x - 7000.0), first.y, first.z};
    plan.startPatchCenters[0] = center0;
    turnForPlayers(plan, 0, center0.x, [&](std::size_t p, Single, Single x, Single y) {
        plan.startPatchCenters[p] = {x, y, center0.z};
    });
}

void chooseRandomStartPatch(MapPlan& plan)
{
    // Returning here leaves the plan's rocks and centres as they were.
    if (uniform() <= 0.5f)
        return;
    const int topCounts[kStartPatchClasses] = {7, 4, 3, 2};
    for (int k = 1; k <= kStartPatchClasses; ++k) {
        const Single u = uniform();
        // A draw of 0.5 gives 4 rocks of class 1, as 3.5 rounds to the even 4.
        plan.startPatchRocks.at(k) = static_cast<Integer>(roundHalfEven(double(u) * topCounts[k - 1]));
    }
    placeStartPatches(plan);
}

}  // namespace kestrune
