/*
 * Turns pocket counts into sets of asteroid and dust pockets, each with a radius and positions.
 * Set counts come first, then the groups in each set, then the mixes, and last the radii and
 * positions. Both kinds go through the same templates, and the draws share one random source, so
 * moving a draw or a reseed changes the map that results.
 */
#include "generate/automatic_resources.h"

#include "generate/pocket_mixes.h"
#include "generate/start_patch.h"
#include "plan/placement.h"
#include "plan/pocket_kinds.h"
#include "plan/random_source.h"

namespace kestrune {

namespace {

// Sets over whole groups; with no whole group there is none, whatever the draw.
Integer drawSetCount(Integer pockets, Integer players)
{
    // With 14 pockets and 4 players there are 3 whole groups; a draw of 0.6 gives floor(2 * 0.6 +
    // 1) = 2 sets.
    const double groups = floor(double(pockets) / players);
    const double sets = floor((groups - 1) * uniform() + 1);
    return groups < 1 ? 0 : static_cast<Integer>(sets);
}

// Spreads the G whole groups over the sets, at least one each.
void splitGroups(OneBased<Integer>& setGroups, Integer sets, Integer pockets, Integer players, bool reseedEachDraw)
{
    const auto groups = static_cast<Integer>(floor(double(pockets) / players));
    // `spare` is what remains once every set has its one group. For 7 groups in 3 sets it is 4;
    // draws of 0.5 give the first set 3 and the second 2, and the last takes the 2 left.
    int spare = groups - sets;
    int left = groups;
    for (int i = 1; i <= sets; ++i) {
        // The last set takes all that is left, so the groups add up. With one group left `spare`
        // is 0, and the draw below can only give 1.
        if (i == sets && left >= 2) {
            setGroups.at(i) = static_cast<Integer>(left);
        } else {
            if (reseedEachDraw)
                reseed();
            const int d = static_cast<int>(floor(double(uniform()) * spare));
            setGroups.at(i) = static_cast<Integer>(d + 1);
            spare -= d;
        }
        left -= setGroups.at(i);
    }
}

// Small pockets reach from 1000 to 10000, large ones from 10000 to 20000, and mixed ones span both
// ranges.
Single drawRadius(Integer sizeClass)
{
    switch (sizeClass) {
    case kSmallPockets:
        return static_cast<Single>(1000 + uniform() * 9000.0);
    case kLargePockets:
        return static_cast<Single>(10000 + uniform() * 10000.0);
    default:
        return static_cast<Single>(1000 + uniform() * 19000.0);
    }
}

// The kind's sets over whole groups, the remainder of its pockets as a centre set.
template <typename Kind>
void groupSets(Kind kind, Integer players, bool reseedEachDraw)
{
    const Integer pockets = kind.numPockets;
    kind.pockets.makeAnew(static_cast<std::size_t>(kind.numSets));
    kind.setGroups.makeAnew(static_cast<std::size_t>(kind.numSets));
    // 14 pockets for 4 players leave 14 - 4 * 3 = 2 for the centre. With fewer pockets than
    // players, all of them go there.
    kind.numCenterPockets = static_cast<Integer>(pockets - players * floor(double(pockets) / players));
    if (pockets > 0)
        splitGroups(kind.setGroups, kind.numSets, pockets, players, reseedEachDraw);
    // Appended after the split, so the centre set comes last and takes no share of the whole
    // groups.
    if (kind.numCenterPockets > 0) {
        ++kind.numSets;
        kind.pockets.append({});
        kind.setGroups.append(kind.numCenterPockets);
    }
}

template <typename Kind>
void placeSets(const MapPlan& plan, Kind kind)
{
    if (kind.numPockets <= 0)
        return;
    for (int i = 1; i <= kind.numSets; ++i) {
        auto& set = kind.pockets.at(i);
        set.radius = drawRadius(kind.sizeClass);
        set.positions.clear();
        // A centre set gets its radius and its number of entries here, but no drawn positions.
        if (isCenterSet(kind, static_cast<std::size_t>(i))) {
            set.positions.makeAnew(static_cast<std::size_t>(kind.numCenterPockets));
            continue;
        }
        for (int g = 1; g <= kind.setGroups.at(i); ++g)
            appendGroup(plan, set.positions);
    }
}

// Rounding gives 0, 1 or 2, and 1, the large class, is drawn again: 0.2 gives small, 0.6 is
// rejected, 0.8 gives mixed.
Integer drawnSizeClass()
{
    Integer sizeClass;
    do
        sizeClass = static_cast<Integer>(roundHalfEven(uniform() * 2.0));
    while (sizeClass != kSmallPockets && sizeClass != kMixedPockets);
    return sizeClass;
}

}  // namespace

// 30 percent of 200000 gives 60000 to asteroids and 140000 to dust.
void setResourceBudget(MapPlan& plan, Single totalRUs, int asteroidPercent)
{
    plan.totalRUs = totalRUs;
    plan.asteroidRUs = static_cast<Single>(asteroidPercent / 100.0 * totalRUs);
    plan.dustRUs = static_cast<Single>((100 - asteroidPercent) / 100.0 * totalRUs);
}

void generateAutomaticResources(MapPlan& plan)
{
    plan.piApprox = kPiApprox;
    const Integer a = plan.numAsteroidPockets;
    const Integer d = plan.numDustPockets;
    const Integer p = plan.numPlayers;

    // One reseed serves both counts, asteroids drawn before dust; a kind without pockets gets no
    // sets and uses no draw.
    if (a > 0 && d > 0) {
        reseed();
        plan.numAsteroidPocketSets = drawSetCount(a, p);
        plan.numDustPocketSets = drawSetCount(d, p);
    } else if (a > 0) {
        plan.numDustPocketSets = 0;
        reseed();
        plan.numAsteroidPocketSets = drawSetCount(a, p);
    } else {
        plan.numAsteroidPocketSets = 0;
        reseed();
        plan.numDustPocketSets = drawSetCount(d, p);
    }
    // Only the dust split reseeds before each of its draws.
    groupSets(asteroidFields(plan), p, false);
    groupSets(dustFields(plan), p, true);

    chooseAsteroidMixes(plan);
    chooseDustMixes(plan);

    placeSets(plan, asteroidFields(plan));
    placeSets(plan, dustFields(plan));
}

void chooseRandomResources(MapPlan& plan)
{
    plan.totalRUs = 0;
    plan.asteroidRUs = 0;
    plan.dustRUs = 0;
    reseed();
    plan.totalRUs = static_cast<Single>(uniform() * 2500000.0);
    // Asteroids take 70 to 100 percent of the total; dust gets the rest by subtraction.
    plan.asteroidRUs = static_cast<Single>((uniform() * 0.3 + 0.7) * plan.totalRUs);
    plan.dustRUs = static_cast<Single>(double(plan.totalRUs) - plan.asteroidRUs);
    if (plan.asteroidRUs != 0) {
        plan.numAsteroidPockets = static_cast<Integer>(floor(uniform() * 90.0));
        plan.asteroidSizeClass = drawnSizeClass();
    }
    if (plan.dustRUs != 0) {
        plan.numDustPockets = static_cast<Integer>(floor(uniform() * 40.0));
        plan.dustSizeClass = drawnSizeClass();
    }
    chooseRandomStartPatch(plan);
    // Runs last because it reads the pocket counts and size classes drawn above.
    generateAutomaticResources(plan);
}

}  // namespace kestrune
