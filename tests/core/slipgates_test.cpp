/*
 * Drives the random placement of slipgate pairs with two kinds of draws: scripted ones, so that
 * the landing point of an end can be worked out by hand, and seeded ones, so that many layouts can
 * be held to the same rules. A test builds a plan, sets the wanted pair counts, declares a draw
 * source as a local and then calls placeSlipgates or randomizeSlipgates. Neither call takes the
 * source as an argument, so it must be alive before the call and during it. Results are read back
 * from the gate lists of the plan, which are indexed from 1.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "generate/slipgates.h"
#include "support/group_checks.h"
#include "support/plans.h"
#include "support/scoped_draws.h"

namespace kestrune {
namespace {

using test::isGroup;
using test::planFor;

// The coordinate differences are taken in float, as the ends are stored; only their products and
// the sum are in double.
double distance(const Vec3& a, const Vec3& b)
{
    return std::sqrt(double(a.x - b.x) * (a.x - b.x) + double(a.y - b.y) * (a.y - b.y) +
                     double(a.z - b.z) * (a.z - b.z));
}

TEST(SlipgateSpacing, SmallerMapsDemandMore)
{
    // The lower end of a band belongs to it: 160000 still gives 0.4, while 159999.99f, stored as
    // 159999.984375, already gives 0.5. In the same way 80000 gives 0.6 and 79999 gives 0.65. The
    // comparison is exact, so the function has to return these very float values.
    const std::pair<float, float> cases[] = {
        {200000, 0.4f}, {160000, 0.4f}, {159999.99f, 0.5f}, {120000, 0.5f}, {100000, 0.55f},
        {80000, 0.6f},  {79999, 0.65f}, {50000, 0.65f},     {49999, 0.0f},
    };
    for (const auto& [size, factor] : cases)
        EXPECT_EQ(gateSpacingFactor(size), factor) << size;
}

TEST(PlaceSlipgates, GroupsOfRotatedPairsThenFreePairs)
{
    struct Case {
        Integer players, count;
        std::size_t groups, freePairs;
    };
    // Groups are count / players and free pairs the remainder: 10 pairs for 4 players make 2
    // groups and leave 2, while 3 pairs for 4 players make no group at all.
    const Case cases[] = {{4, 3, 0, 3}, {4, 4, 1, 0}, {4, 10, 2, 2}, {2, 16, 8, 0}, {3, 0, 0, 0}};
    test::SeededDraws seeded(77u);
    for (const Case& c : cases) {
        MapPlan plan = planFor(c.players, 120000);
        plan.numSmallGatePairs = c.count;
        plan.numLargeGatePairs = 1;
        placeSlipgates(plan);
        ASSERT_EQ(plan.smallGates.size(), std::size_t(c.count));
        EXPECT_EQ(plan.mediumGates.size(), 0u);
        EXPECT_EQ(plan.largeGates.size(), 1u);
        OneBased<Vec3> endsA;
        OneBased<Vec3> endsB;
        for (const GatePair& pair : plan.smallGates) {
            endsA.append(pair.endA);
            endsB.append(pair.endB);
        }
        // Groups fill the front of the list, so with 4 players they start at entries 1 and 5. The
        // two ends are tested as separate lists because each end of the first pair is turned about
        // the axis on its own.
        for (std::size_t g = 0; g < c.groups; ++g) {
            const std::size_t first = g * std::size_t(c.players) + 1;
            EXPECT_TRUE(isGroup(plan, endsA, first));
            EXPECT_TRUE(isGroup(plan, endsB, first));
        }
        // A size of 120000 has the factor 0.5, taken of the full width 2 x 120000, so the ends
        // must lie more than 120000 m apart.
        const float spacing = 2 * 0.5f * 120000;
        // Turning a pair about the axis keeps its length, so the first pair answers for its whole
        // group.
        for (std::size_t g = 0; g < c.groups; ++g)
            EXPECT_GT(distance(endsA.at(g * std::size_t(c.players) + 1), endsB.at(g * std::size_t(c.players) + 1)),
                      spacing);
        // Free pairs are drawn one by one: no two share an end or a distance from the axis.
        const std::size_t firstFree = c.groups * std::size_t(c.players) + 1;
        // With 10 pairs for 4 players firstFree is 9, and 10 + 1 - 9 = 2. With no pairs firstFree
        // is 1, the result is 0 and the loop below does not run.
        EXPECT_EQ(plan.smallGates.size() + 1 - firstFree, c.freePairs);
        for (std::size_t e = firstFree; e <= plan.smallGates.size(); ++e) {
            EXPECT_GT(distance(endsA.at(e), endsB.at(e)), spacing);
            for (std::size_t other = e + 1; other <= plan.smallGates.size(); ++other) {
                // A rotated copy would have the same distance from the axis as its source, so a
                // gap of more than 1 m shows that the two pairs do not belong to one group.
                EXPECT_GT(std::fabs(std::hypot(endsA.at(e).x, endsA.at(e).y) -
                                    std::hypot(endsA.at(other).x, endsA.at(other).y)),
                          1)
                    << c.players << " players, free pairs " << e << " and " << other;
                EXPECT_GT(distance(endsB.at(e), endsB.at(other)), 1);
            }
        }
    }
}

TEST(PlaceSlipgates, OneReseedPerAttemptAndRetriesUntilFarEnough)
{
    MapPlan plan = planFor(2, 100000);
    plan.numLargeGatePairs = 1;
    // An attempt takes six draws, x, y and height for one end and then for the other. A draw d
    // becomes (2d - 1) x 0.96 x 100000, so the first attempt puts the ends at x = 0 and 19200, far
    // less than the required 2 x 0.55 x 100000 = 110000. The second puts them at 94080 and -94080.
    test::ScriptedDraws draws{0.5f,  0.5f, 0.5f, 0.6f,  0.5f, 0.5f,  // ends too close
                              0.99f, 0.5f, 0.5f, 0.01f, 0.5f, 0.5f};
    placeSlipgates(plan);
    EXPECT_EQ(draws->reseeds(), 2);
    EXPECT_NEAR(plan.largeGates.at(1).endA.x, 0.98f * 0.96f * 100000, 1);
    EXPECT_NEAR(plan.largeGates.at(1).endB.x, -0.98f * 0.96f * 100000, 1);
}

// On the smallest map the ends must lie more than 2 x 0.65 x 50000 = 65000 m
// apart, measured in three dimensions: ends 57600 m apart across the map are
// far enough when their heights differ by 46080 m, not when by 28800 m.
TEST(PlaceSlipgates, TheSpacingCountsTheEndsHeights)
{
    // The first two cases swap the heights, since the sign of the difference must not matter:
    // sqrt(57600² + 46080²) is about 73764, enough at once. In the third, sqrt(57600² + 28800²) is
    // about 64399, just short of 65000, so a second attempt with its own reseed follows and endA
    // comes from the second row of the script.
    const struct {
        float heightA, heightB;
        int reseeds;
        Vec3 endA;
    } cases[] = {
        {0.9f, 0.1f, 1, {28800, 0, 23040}},
        {0.1f, 0.9f, 1, {28800, 0, -23040}},
        {0.75f, 0.25f, 2, {47040, 0, 0}},
    };
    for (const auto& [heightA, heightB, reseeds, endA] : cases) {
        MapPlan plan = planFor(2, 50000);
        plan.numLargeGatePairs = 1;
        test::ScriptedDraws draws{0.8f,  0.5f, heightA, 0.2f,  0.5f, heightB,  // 57600 m apart across
                                  0.99f, 0.5f, 0.5f,    0.01f, 0.5f, 0.5f};  // 94080 m apart
        placeSlipgates(plan);
        EXPECT_EQ(draws->reseeds(), reseeds) << heightA;
        ASSERT_EQ(plan.largeGates.size(), 1u);
        EXPECT_NEAR(plan.largeGates.at(1).endA.x, endA.x, 0.01) << heightA;
        EXPECT_NEAR(plan.largeGates.at(1).endA.z, endA.z, 0.01) << heightA;
    }
}

TEST(PlaceSlipgates, EndsLieInsideTheOpenDiscOfTheFullSize)
{
    // As for map points: r = 100000 as a Single is drawn again, r = 0.976 times the size is kept.
    struct Case {
        float margin;
        std::vector<float> script;
        Vec3 endA;
    };
    // In the first case a point on the rim costs three fresh draws, height included, but no
    // reseed: nine draws, one reseed. In the second, 0.859375 gives 0.71875 x 96000 = 69000 on
    // both axes, a radius of about 97581. That is beyond the margin's 96000 and still kept,
    // because the radius is held against the full size of 100000.
    const Case cases[] = {
        {1, {0.8125f, 0.8903123736f, 0.5f, 0.8125f, 0.8903123140f, 0.5f, 0.1875f, 0.5f, 0.5f}, {62500, 78062.461f, 0}},
        {0.96f, {0.859375f, 0.859375f, 0.5f, 0.5f, 0.1f, 0.5f}, {69000, 69000, 0}},
    };
    for (const Case& c : cases) {
        MapPlan plan = planFor(2, 100000);
        plan.edgeMargin = c.margin;
        plan.numLargeGatePairs = 1;
        test::ScriptedDraws draws;
        for (float draw : c.script)
            draws->push(draw);
        placeSlipgates(plan);
        ASSERT_EQ(plan.largeGates.size(), 1u);
        EXPECT_EQ(plan.largeGates.at(1).endA, c.endA) << c.margin;
        EXPECT_EQ(draws->remaining(), 0u);
        EXPECT_EQ(draws->reseeds(), 1);
    }
}

TEST(PlaceSlipgates, EveryPairMeetsTheSpacingOnTheSmallestMap)
{
    test::SeededDraws seeded(4242u);
    const float spacing = static_cast<float>(2 * 0.65f * 50000.0);
    for (int run = 0; run < 20; ++run) {
        MapPlan plan = planFor(2, 50000);
        // Runs alternate between the two ends of the spread, 0 and 1, so the spacing has to hold
        // for both.
        plan.verticalSpread = static_cast<float>(run % 2);
        plan.numLargeGatePairs = plan.numMediumGatePairs = plan.numSmallGatePairs = 16;
        placeSlipgates(plan);
        for (const OneBased<GatePair>* gates : {&plan.largeGates, &plan.mediumGates, &plan.smallGates}) {
            ASSERT_EQ(gates->size(), 16u);
            // Two players make groups of two, so the odd entries are the drawn pairs and the even
            // ones their rotated copies.
            for (std::size_t e = 1; e <= 16; e += 2)
                ASSERT_GT(distance(gates->at(e).endA, gates->at(e).endB), spacing);
        }
    }
}

TEST(RandomSlipgates, CountsAreZeroOrMultiplesOfThePlayers)
{
    // The first three draws choose the kinds, large, medium, small: 0.4 leaves large out, 0.5 and
    // 0.95 let medium and small in. A chosen kind then draws until its value is a multiple of the
    // players, 0 included: for 8 players 0.2 gives 3 and is dropped, 0.5 gives 8. When no kind is
    // chosen, as with 0.25 three times, all three are drawn.
    struct Case {
        Integer players;
        std::vector<float> script;
        Integer large, medium, small;
    };
    // 17 * draw gives the value: 0.0 -> 0, 0.25 -> 4, 0.5 -> 8, 0.95 -> 16, 0.2 -> 3.
    const Case cases[] = {
        {8, {0.4f, 0.5f, 0.95f, /*medium*/ 0.2f, 0.5f, /*small*/ 0.0f}, 0, 8, 0},
        {4, {0.25f, 0.25f, 0.25f, 0.2f, 0.95f, 0.0f, 0.5f}, 16, 0, 8},
        {2, {0.0f, 0.1f, 0.95f, 0.2f, 0.25f}, 0, 0, 4},
    };
    for (const Case& c : cases) {
        MapPlan plan = planFor(c.players, 150000);
        // In the tail pushed below, 7919 shares no factor with 1000, so the values run through all
        // thousandths from 0 to 0.999 before they repeat.
        test::ScriptedDraws draws;
        for (float draw : c.script)
            draws->push(draw);
        // Placement draws come after the counts; a long tail of spread values serves them.
        for (int i = 0; i < 20000; ++i)
            draws->push(static_cast<float>((i * 7919) % 1000) / 1000.0f);
        randomizeSlipgates(plan);
        EXPECT_EQ(plan.numLargeGatePairs, c.large);
        EXPECT_EQ(plan.numMediumGatePairs, c.medium);
        EXPECT_EQ(plan.numSmallGatePairs, c.small);
        EXPECT_EQ(plan.largeGates.size(), std::size_t(c.large));
    }

    test::SeededDraws seeded(9u);
    // The player counts include 3, 5, 6 and 7, which do not divide 16; for 5 players the largest
    // count possible is 15.
    for (Integer players = 2; players <= 8; ++players) {
        for (int run = 0; run < 30; ++run) {
            MapPlan plan = planFor(players, 150000);
            randomizeSlipgates(plan);
            for (Integer count : {plan.numLargeGatePairs, plan.numMediumGatePairs, plan.numSmallGatePairs}) {
                ASSERT_EQ(count % players, 0);
                ASSERT_LE(count, 16);
            }
        }
    }
}

}  // namespace
}  // namespace kestrune
