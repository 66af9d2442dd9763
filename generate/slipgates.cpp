/*
 * Chooses how many gate pairs of each size a map gets and places both ends of each.
 * randomizeSlipgates draws the three counts and goes on to placeSlipgates, which can also be
 * called alone with counts already in the plan. Placing clears the old gates, derives one spacing
 * from the map size and uses it for all three sizes, in the order large, medium, small.
 */
#include "generate/slipgates.h"

#include <cmath>

#include "plan/placement.h"
#include "plan/random_source.h"

namespace kestrune {

namespace {

// Keeps the whole draws, because copying for the players needs more of them than the points.
struct DrawnPair {
    DrawnPoint a;
    DrawnPoint b;
};

// One reseed an attempt; an attempt whose ends lie too close is drawn again.
DrawnPair drawFreePair(const MapPlan& plan, Single spacing)
{
    for (;;) {
        reseed();
        // Braces evaluate from left to right, so a is drawn before b; a call with parentheses
        // would leave the order open.
        DrawnPair pair{drawMapPoint(plan, Reseeds::None), drawMapPoint(plan, Reseeds::None)};
        const double dx = double(pair.b.point.x) - pair.a.point.x;
        const double dy = double(pair.b.point.y) - pair.a.point.y;
        const double dz = double(pair.b.point.z) - pair.a.point.z;
        const Single distance = static_cast<Single>(std::sqrt(dx * dx + dy * dy + dz * dz));
        // This is the only way out of the loop, so the spacing must be one that two points of the
        // map can exceed.
        if (spacing < distance)
            return pair;
    }
}

void placeSize(const MapPlan& plan, OneBased<GatePair>& gates, Integer n, Single spacing)
{
    gates.clear();
    if (n <= 0)
        return;
    const int players = plan.numPlayers;
    const auto appendFree = [&] {
        const DrawnPair pair = drawFreePair(plan, spacing);
        gates.append({pair.a.point, pair.b.point});
    };
    if (n < players) {
        for (int e = 1; e <= n; ++e)
            appendFree();
        return;
    }
    // 7 pairs for 3 players give 2 groups and 1 free pair.
    const Long q = integerDivide(n, players);
    const Long rem = mod(n, players);
    for (int group = 1; group <= q; ++group) {
        const DrawnPair base = drawFreePair(plan, spacing);
        gates.append({base.a.point, base.b.point});
        const auto copiesA = copyForPlayers(plan, base.a.point, base.a.r);
        const auto copiesB = copyForPlayers(plan, base.b.point, base.b.r);
        // Copy k of one end is joined to copy k of the other. Only the base pair was tested
        // against the spacing.
        for (std::size_t k = 0; k < copiesA.size(); ++k)
            gates.append({copiesA[k], copiesB[k]});
    }
    for (int k = 1; k <= rem; ++k)
        appendFree();
}

// The first draw only decides between none and some; the count is drawn anew. For 3 players a 2
// gives 0 at once, while a 5 leads to draws until 0, 3, 6, 9, 12 or 15 comes up.
Integer drawGroupedCount(int first, Integer players)
{
    if (first < players)
        return 0;
    int v;
    do
        v = static_cast<int>(floor(uniform() * 17.0));
    while (v % players != 0);
    return static_cast<Integer>(v);
}

}  // namespace

Single gateSpacingFactor(Single universeSizeX)
{
    const double size = universeSizeX;
    if (size >= 160000)
        return 0.4f;
    if (size >= 120000)
        return 0.5f;
    if (size >= 100000)
        return 0.55f;
    if (size >= 80000)
        return 0.6f;
    if (size >= 50000)
        return 0.65f;
    // Below 50000 the spacing becomes 0, and only ends that coincide are drawn again.
    return 0;
}

void randomizeSlipgates(MapPlan& plan)
{
    // All three first draws come before any redraw, so a repeat for one size cannot shift the
    // first draw of another.
    const int a = static_cast<int>(floor(uniform() * 17.0));
    const int b = static_cast<int>(floor(uniform() * 17.0));
    const int c = static_cast<int>(floor(uniform() * 17.0));
    plan.numLargeGatePairs = drawGroupedCount(a, plan.numPlayers);
    plan.numMediumGatePairs = drawGroupedCount(b, plan.numPlayers);
    plan.numSmallGatePairs = drawGroupedCount(c, plan.numPlayers);
    placeSlipgates(plan);
}

void placeSlipgates(MapPlan& plan)
{
    plan.largeGates.clear();
    plan.mediumGates.clear();
    plan.smallGates.clear();
    plan.piApprox = kPiApprox;
    // A size of 100000 has the factor 0.55 and so a spacing of about 110000.
    const Single spacing = static_cast<Single>(2.0 * gateSpacingFactor(plan.universeSizeX) * plan.universeSizeX);
    placeSize(plan, plan.largeGates, plan.numLargeGatePairs, spacing);
    placeSize(plan, plan.mediumGates, plan.numMediumGatePairs, spacing);
    placeSize(plan, plan.smallGates, plan.numSmallGatePairs, spacing);
}

}  // namespace kestrune
