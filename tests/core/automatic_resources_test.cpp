/*
 * Checks how a plan's resources are placed, filled and budgeted, by running the generators on
 * small plans and comparing the fields they leave in the plan. The generators take only the plan;
 * their random numbers come from the ScriptedDraws or SeededDraws object alive in the test, so it
 * must exist before the call. Scripted values are used up in the order they were pushed, so a draw
 * added, dropped or moved in a generator shifts all later values and changes the expected numbers.
 * The pocket mix tests skip the placement step and build its set and group counts by hand.
 */
#include <cmath>
#include <numeric>

#include <gtest/gtest.h>

#include "generate/automatic_resources.h"
#include "generate/pocket_mixes.h"
#include "generate/start_patch.h"
#include "support/plans.h"
#include "support/scoped_draws.h"

namespace kestrune {
namespace {

using test::planFor;

// Enough draws of one value for any generator run in these tests.
void pushMany(test::ScriptedDraws& draws, float value, int count = 5000)
{
    // The surplus is left in the queue, so a test that fills up this way cannot also check that no
    // draws remain.
    for (int i = 0; i < count; ++i)
        draws->push(value);
}

// The budget gives 700000 RUs to asteroids and 300000 to dust. The two size classes differ, and
// tests that depend on a class set it again after this call.
MapPlan automaticPlan(Integer players, Integer asteroids, Integer dust)
{
    MapPlan plan = planFor(players);
    setResourceBudget(plan, 1000000, 70);
    plan.numAsteroidPockets = asteroids;
    plan.numDustPockets = dust;
    plan.asteroidSizeClass = kMixedPockets;
    plan.dustSizeClass = kSmallPockets;
    return plan;
}

// Counts whole groups only. When there is a centre set it is the last one, and its entry holds a
// number of pockets, not of groups, so it is left out: with 89 pockets for 5 players the entries
// before it add up to 17 and the last entry is 4.
int groupSetTotal(const OneBased<Integer>& setGroups, Integer sets, Integer center)
{
    int total = 0;
    for (int i = 1; i <= sets; ++i)
        if (!(i == sets && center > 0))
            total += setGroups.at(i);
    return total;
}

// Three pockets for four players make no whole group, so all three are the remainder and go to the
// centre. The radius runs linearly over the class range: a draw of 0.5 in Small gives 1000 + 0.5 *
// 9000 = 5500, and in Mix 1000 + 0.5 * 19000 = 10500.
TEST(AutomaticResources, FewerPocketsThanPlayersMakeOneCenterSetWithTheClassRadius)
{
    // Radius ranges: Small 1000 .. 10000, Large 10000 .. 20000, Mix 1000 .. 20000.
    const std::tuple<Integer, float, float> cases[] = {
        {kSmallPockets, 0.0f, 1000},  {kSmallPockets, 0.5f, 5500},  {kSmallPockets, test::kJustBelowOne, 10000},
        {kLargePockets, 0.0f, 10000}, {kLargePockets, 0.5f, 15000}, {kLargePockets, test::kJustBelowOne, 20000},
        {kMixedPockets, 0.0f, 1000},  {kMixedPockets, 0.5f, 10500}, {kMixedPockets, test::kJustBelowOne, 20000},
    };
    for (const auto& [sizeClass, draw, radius] : cases) {
        MapPlan plan = automaticPlan(4, 3, 0);
        plan.asteroidSizeClass = sizeClass;
        test::ScriptedDraws draws;
        pushMany(draws, draw);
        generateAutomaticResources(plan);
        EXPECT_EQ(plan.numAsteroidPocketSets, 1);
        EXPECT_EQ(plan.numCenterAsteroidPockets, 3);
        EXPECT_EQ(plan.asteroidSetGroups.at(1), 3);
        const AsteroidPocket& center = plan.asteroidPockets.at(1);
        ASSERT_EQ(center.positions.size(), 3u);
        for (const Vec3& p : center.positions)
            EXPECT_EQ(p, (Vec3{0, 0, 0}));
        EXPECT_FLOAT_EQ(center.radius, radius) << "class " << sizeClass << ", draw " << draw;
        EXPECT_EQ(plan.numDustPocketSets, 0);
        EXPECT_TRUE(plan.dustPockets.empty());
    }
}

// Both counts are below the four players, so each kind has just its centre set at index 1. With
// the same draw of 0.5 for both, only the class can tell the radii apart: dust that used the
// asteroid class would come out at 15000.
TEST(AutomaticResources, DustSetsTakeTheDustSizeClass)
{
    MapPlan plan = automaticPlan(4, 3, 2);
    plan.asteroidSizeClass = kLargePockets;
    plan.dustSizeClass = kSmallPockets;
    test::ScriptedDraws draws;
    pushMany(draws, 0.5f);
    generateAutomaticResources(plan);
    EXPECT_FLOAT_EQ(plan.asteroidPockets.at(1).radius, 15000);
    EXPECT_FLOAT_EQ(plan.dustPockets.at(1).radius, 5500);
}

TEST(AutomaticResources, GroupSplitDrawsInDoublePrecision)
{
    // 16 pockets for 2 players: 8 groups; a draw of 0.2 makes 2 sets, 6 groups spare.
    // The draw 13981013 / 2^24 times 6 is 4.9999999 in double but 5 in float.
    const std::pair<float, std::pair<Integer, Integer>> cases[] = {
        {0.0f, {1, 7}},
        {13981013.0f / 16777216.0f, {5, 3}},
        {0.9f, {6, 2}},  // two groups left: the last set takes both
    };
    // Each set is sure of one group, and the draw decides how many of the 6 spare ones the first
    // set adds, cut to a whole number. The middle case adds 4 and gets 5, leaving 3 for the last
    // set; in float the product would round up to 5 and the split would be 6 and 2. A draw of 0.9
    // gives 5.4, so 5 are added.
    for (const auto& [split, groups] : cases) {
        MapPlan plan = automaticPlan(2, 16, 0);
        test::ScriptedDraws draws{0.2f, split};
        pushMany(draws, 0.5f);
        generateAutomaticResources(plan);
        ASSERT_EQ(plan.numAsteroidPocketSets, 2);
        EXPECT_EQ(plan.asteroidSetGroups.at(1), groups.first) << split;
        EXPECT_EQ(plan.asteroidSetGroups.at(2), groups.second) << split;
    }
}

TEST(AutomaticResources, PocketCountsSplitIntoGroupSetsAndACenterSet)
{
    struct Case {
        Integer players, asteroids, dust;
        Integer groups, center;
    };
    const Case cases[] = {
        {5, 89, 0, 17, 4},  // the help page's example
        {4, 8, 12, 2, 0},  // multiples of the players: no centre set
        {3, 4, 0, 1, 1},  // exactly one group
        {6, 6, 0, 1, 0},   {2, 0, 7, 0, 0},  // only dust
    };
    // The position count covers group sets and the centre set together, so no pocket may be lost
    // or doubled in the split: 17 groups of 5 plus 4 centre pockets are the 89 asked for.
    for (const Case& c : cases) {
        MapPlan plan = automaticPlan(c.players, c.asteroids, c.dust);
        test::ScriptedDraws draws;
        pushMany(draws, 0.5f);
        generateAutomaticResources(plan);
        EXPECT_EQ(plan.numCenterAsteroidPockets, c.center);
        EXPECT_EQ(groupSetTotal(plan.asteroidSetGroups, plan.numAsteroidPocketSets, plan.numCenterAsteroidPockets),
                  c.groups);
        int positions = 0;
        for (const AsteroidPocket& set : plan.asteroidPockets)
            positions += static_cast<int>(set.positions.size());
        EXPECT_EQ(positions, c.asteroids) << c.players << " players, " << c.asteroids << " asteroid pockets";
        if (c.asteroids == 0) {
            EXPECT_TRUE(plan.asteroidPockets.empty());
        }
        if (c.center > 0) {
            EXPECT_EQ(plan.asteroidSetGroups.at(static_cast<std::size_t>(plan.numAsteroidPocketSets)), c.center);
        }
    }
}

TEST(AutomaticResources, BothCountsZeroPlaceNothing)
{
    MapPlan plan = automaticPlan(3, 0, 0);
    // The script holds a single value and the test wants it gone, so the generator takes one draw
    // even when there is nothing to place.
    test::ScriptedDraws draws{0.7f};
    generateAutomaticResources(plan);
    EXPECT_EQ(plan.numAsteroidPocketSets, 0);
    EXPECT_EQ(plan.numDustPocketSets, 0);
    EXPECT_TRUE(plan.asteroidPockets.empty());
    EXPECT_TRUE(plan.dustPockets.empty());
    EXPECT_EQ(draws->remaining(), 0u);
}

// Covers 2 to 8 players with 1 to 120 pockets of each kind; the factor 7 makes the dust count run
// differently from the asteroid count. It checks rules that hold for any draws, so a fixed seed
// serves and no values are scripted.
TEST(AutomaticResources, GroupsAreWholeSymmetricAndFillEverySet)
{
    test::SeededDraws seeded(314u);
    for (int run = 0; run < 300; ++run) {
        const auto players = static_cast<Integer>(2 + run % 7);
        MapPlan plan =
            automaticPlan(players, static_cast<Integer>(1 + run % 120), static_cast<Integer>(1 + (run * 7) % 120));
        generateAutomaticResources(plan);
        const int asteroidGroups = plan.numAsteroidPockets / players;
        ASSERT_EQ(groupSetTotal(plan.asteroidSetGroups, plan.numAsteroidPocketSets, plan.numCenterAsteroidPockets),
                  asteroidGroups);
        ASSERT_EQ(groupSetTotal(plan.dustSetGroups, plan.numDustPocketSets, plan.numCenterDustPockets),
                  plan.numDustPockets / players);
        for (int i = 1; i <= plan.numAsteroidPocketSets; ++i) {
            const bool center = i == plan.numAsteroidPocketSets && plan.numCenterAsteroidPockets > 0;
            ASSERT_GE(plan.asteroidSetGroups.at(i), 1);
            // The centre set's pockets are not turned copies of one another, so the symmetry check
            // below does not apply to it.
            if (center)
                continue;
            const AsteroidPocket& set = plan.asteroidPockets.at(i);
            ASSERT_EQ(set.positions.size(), std::size_t(plan.asteroidSetGroups.at(i) * players));
            // Positions are stored group by group, one pocket per player, and the container counts
            // from one. With 3 players the groups start at 1, 4 and 7; the first pocket of each is
            // the base, and the others must be the base turned about the z axis, with the same
            // height and the same distance from the axis.
            for (std::size_t g = 0; g < set.positions.size(); g += std::size_t(players)) {
                const Vec3& base = set.positions.at(g + 1);
                const double r = std::hypot(base.x, base.y);
                ASSERT_LT(r, plan.universeSizeX);
                for (std::size_t k = 1; k < std::size_t(players); ++k) {
                    const Vec3& copy = set.positions.at(g + 1 + k);
                    ASSERT_EQ(copy.z, base.z);
                    // The turned coordinates are rounded, so the distances agree only within a
                    // small tolerance, while the height must be carried over exactly.
                    ASSERT_NEAR(std::hypot(copy.x, copy.y), r, 0.05);
                }
            }
        }
    }
}

// Draws of one asteroid set's mix: the type 0 coin and weight, then a coin
// and a weight for each of types 1 to 4, then the budget.
void pushAsteroidMix(test::ScriptedDraws& draws, std::initializer_list<std::pair<float, float>> coinsAndWeights,
                     float budget)
{
    for (const auto& [coin, weight] : coinsAndWeights) {
        draws->push(coin);
        draws->push(weight);
    }
    draws->push(budget);
}

// The requested count and the number of groups are set independently. The requested count decides
// whether the rock limits apply, while the groups and the players decide how many ways the set's
// budget is divided, so a test can change one and leave the other alone.
MapPlan oneSetPlan(Integer players, Integer requested, Single asteroidRUs, Integer groups = 1)
{
    MapPlan plan = planFor(players);
    plan.numAsteroidPockets = requested;
    plan.asteroidRUs = asteroidRUs;
    plan.numAsteroidPocketSets = 1;
    plan.asteroidPockets.makeAnew(1);
    plan.asteroidSetGroups.makeAnew(1);
    plan.asteroidSetGroups.at(1) = groups;
    return plan;
}

// Low coins with weights of 0.1 leave no weight of at least 1, and the asteroid mix then falls
// back to equal ones. Each pocket gets 125000 RUs, and 125000 * 4 / 11400 = 43.86 is cut to 43
// before the division by 0.8 gives 53.75, cut to 53. Keeping the fraction in between would give
// 54.
TEST(PocketMixes, WeightsAllBelowOneBecomeOnes)
{
    MapPlan plan = oneSetPlan(2, 2, 1000000);
    test::ScriptedDraws draws;
    pushAsteroidMix(draws, {{0.4f, 0.1f}, {0.4f, 0.1f}, {0.4f, 0.1f}, {0.4f, 0.1f}, {0.4f, 0.1f}}, 0.0f);
    chooseAsteroidMixes(plan);
    EXPECT_EQ(plan.asteroidPockets.at(1).mix, (AsteroidMix{1, 1, 1, 1, 1}));
    // s0 = 0.2; a quarter share of 1000000 over two pockets carries 43 RU rocks.
    EXPECT_EQ(plan.asteroidPockets.at(1).rocks, 53);
    EXPECT_EQ(draws->remaining(), 0u);
    // Eleven values are drawn but only seven reseeds happen, so some draws must follow another
    // without a reseed. Adding one before each draw would change the sequence the generator sees.
    EXPECT_EQ(draws->reseeds(), 7);
}

TEST(PocketMixes, RocksAreCappedFromFifteenPocketsAndAlwaysFitAnInteger)
{
    const std::tuple<Integer, Single, float, Integer> cases[] = {
        {16, 200, 0.0f, 5},  // a tiny budget still gets 5 rocks
        {15, 200, 0.0f, 5},        {15, 3000000, 0.99f, 50},  // a large one at most 50
        {14, 200, 0.0f, 0},  // below 15 pockets there is no cap
        {14, 3000000, 0.99f, 931},
    };
    // Only the requested count moves across the limit of 15; the set itself keeps one group of two
    // pockets in each case. Without the limits the smallest budget gives 25 RUs a pocket and no
    // rock at all, and the largest gives 931.
    for (const auto& [requested, budget, budgetDraw, expected] : cases) {
        MapPlan plan = oneSetPlan(2, requested, budget);
        test::ScriptedDraws draws;
        pushAsteroidMix(draws, {{0.6f, 0.5f}, {0.6f, 0.5f}, {0.6f, 0.5f}, {0.6f, 0.5f}, {0.6f, 0.5f}}, budgetDraw);
        chooseAsteroidMixes(plan);
        EXPECT_EQ(plan.asteroidPockets.at(1).rocks, expected) << requested << " pockets, " << budget << " RUs";
    }

    // Mostly dust motes over a huge budget: more rocks than an Integer holds.
    MapPlan plan = oneSetPlan(2, 2, 3000000);
    test::ScriptedDraws draws;
    // Type 0 gets 19 of the 20 weight parts and carries no RUs, so the total is 20 times the
    // number of RU-bearing rocks. The count must be held at kMaxStoredCount before it is stored.
    pushAsteroidMix(draws, {{0.9f, 0.999f}, {0.9f, 0.06f}, {0.1f, 0.0f}, {0.1f, 0.0f}, {0.1f, 0.0f}}, 0.999f);
    chooseAsteroidMixes(plan);
    EXPECT_EQ(plan.asteroidPockets.at(1).mix, (AsteroidMix{19, 1, 0, 0, 0}));
    EXPECT_EQ(plan.asteroidPockets.at(1).rocks, kMaxStoredCount);
}

TEST(PocketMixes, HighCoinsScaleTheWeightsAndACoinOfHalfIsLow)
{
    const std::pair<float, AsteroidMix> cases[] = {
        {0.51f, {19, 19, 19, 14, 9}},
        {0.5f, {1, 1, 1, 1, 1}},
    };
    // The coin must be above 0.5 to count as high. At 0.51 the top weight draw reaches the largest
    // whole weight of each type, 19, 19, 19, 14 and 9; at exactly 0.5 the same draws end in equal
    // ones.
    for (const auto& [coin, mix] : cases) {
        MapPlan plan = oneSetPlan(2, 2, 1000000);
        test::ScriptedDraws draws;
        pushAsteroidMix(draws,
                        {{coin, test::kJustBelowOne},
                         {coin, test::kJustBelowOne},
                         {coin, test::kJustBelowOne},
                         {coin, test::kJustBelowOne},
                         {coin, test::kJustBelowOne}},
                        0.0f);
        chooseAsteroidMixes(plan);
        EXPECT_EQ(plan.asteroidPockets.at(1).mix, mix) << coin;
    }

    // One RU-bearing weight of 1 or more keeps the others' zeros.
    MapPlan plan = oneSetPlan(2, 2, 1000000);
    test::ScriptedDraws draws;
    pushAsteroidMix(draws, {{0.4f, 0.4f}, {0.4f, 0.4f}, {0.4f, 0.4f}, {0.4f, 0.4f}, {0.6f, test::kJustBelowOne}}, 0.0f);
    chooseAsteroidMixes(plan);
    EXPECT_EQ(plan.asteroidPockets.at(1).mix, (AsteroidMix{0, 0, 0, 0, 9}));
}

TEST(PocketMixes, CenterSetBudgetIsStillSharedByThePlayers)
{
    // One centre set of 3 pockets with 2 players: pp = setRUs / 2 / 3.
    MapPlan plan = oneSetPlan(2, 3, 960000, 3);
    // For a centre set the group entry is the number of pockets, here 3, and the budget is divided
    // by the players as well. Dividing by the pockets alone would give 80000 RUs a pocket instead
    // of 40000.
    plan.numCenterAsteroidPockets = 3;
    test::ScriptedDraws draws;
    pushAsteroidMix(draws, {{0.4f, 0.1f}, {0.4f, 0.1f}, {0.4f, 0.1f}, {0.4f, 0.1f}, {0.4f, 0.1f}}, 0.0f);
    chooseAsteroidMixes(plan);
    // setRUs 240000, pp 40000: 40000 * 4 / 11400 = 14.03 RU rocks, / 0.8.
    EXPECT_EQ(plan.asteroidPockets.at(1).rocks, 17);
}

TEST(PocketMixes, TheLastDustSetTakesWhatTheOthersLeft)
{
    // An even share is 500000, so a draw of 0.9 takes 450000 for each set and 100000 remains for
    // the last one. As a group set it has two pockets of 50000 RUs and gets 180 clouds; as a
    // centre set its one pocket keeps the whole 100000 and gets 361. Unlike an asteroid centre
    // set, it is not divided by the players.
    for (const bool lastIsCenter : {false, true}) {
        MapPlan plan = planFor(2);
        plan.numDustPockets = lastIsCenter ? 3 : 4;
        plan.dustRUs = 1000000;
        plan.numDustPocketSets = 2;
        plan.numCenterDustPockets = lastIsCenter ? 1 : 0;
        plan.dustPockets.makeAnew(2);
        plan.dustSetGroups.makeAnew(2);
        plan.dustSetGroups.at(1) = 1;
        plan.dustSetGroups.at(2) = 1;
        test::ScriptedDraws draws{0.5f, 0.5f, 0.5f, 0.5f, 0.9f, 0.5f, 0.5f, 0.5f, 0.5f, 0.9f};
        chooseDustMixes(plan);
        // Each dust set takes four weights and a budget, and each of these ten draws has its own
        // reseed, unlike the asteroid mix.
        EXPECT_EQ(draws->reseeds(), 10);
        EXPECT_EQ(plan.dustPockets.at(1).mix, (DustMix{20, 20, 20, 20}));
        // Each set draws 90 % of an even share; 100000 is left for the last set.
        EXPECT_EQ(plan.dustPockets.at(1).clouds, 812);
        EXPECT_EQ(plan.dustPockets.at(2).clouds, lastIsCenter ? 361 : 180);
    }
}

TEST(PocketMixes, DustCloudsAreCappedFromFifteenPockets)
{
    // Four zero weights carry nothing; equal weights over the 300000 RUs left carry 541 clouds.
    const std::tuple<Integer, float, Integer> cases[] = {
        {16, 0.0f, 5}, {15, 0.0f, 5}, {15, 0.5f, 40}, {14, 0.5f, 541}, {14, 0.0f, 0},
    };
    // The only set is also the last, so it gets the 300000 RUs left after its own draw of 0.9 on
    // 3000000. Zero weights stay zero here, with no fallback to ones, yet from 15 pockets on the
    // lower limit still gives 5 clouds.
    for (const auto& [requested, weightDraw, expected] : cases) {
        MapPlan plan = planFor(2);
        plan.numDustPockets = requested;
        plan.dustRUs = 3000000;
        plan.numDustPocketSets = 1;
        plan.dustPockets.makeAnew(1);
        plan.dustSetGroups.makeAnew(1);
        plan.dustSetGroups.at(1) = 1;
        test::ScriptedDraws draws{weightDraw, weightDraw, weightDraw, weightDraw, 0.9f};
        chooseDustMixes(plan);
        const Integer weight = weightDraw == 0 ? 0 : 20;
        EXPECT_EQ(plan.dustPockets.at(1).mix, (DustMix{weight, weight, weight, weight}));
        EXPECT_EQ(plan.dustPockets.at(1).clouds, expected) << requested << " pockets, weights " << weightDraw;
    }
}

TEST(StartPatch, CentersLieOnTheStartLines7000MetresIn)
{
    for (const Integer players : {Integer(2), Integer(4)}) {
        MapPlan plan = planFor(players);
        // Only the first start position is set; the other centres must come from turning the first
        // one about the origin by equal angles.
        plan.startPositions[0].x = 100000;
        placeStartPatches(plan);
        ASSERT_EQ(plan.startPatchCenters.size(), std::size_t(players));
        EXPECT_EQ(plan.startPatchCenters[0], (Vec3{93000, 0, 0}));
        const Vec3& second = plan.startPatchCenters[1];
        EXPECT_NEAR(std::hypot(second.x, second.y), 93000, 0.05);
        // kPiApprox is slightly larger than pi, so the turns overshoot a little. Half a turn ends
        // just below the x axis, and a quarter turn just left of the y axis, where exact angles
        // would give zero.
        if (players == 2) {
            EXPECT_LT(second.y, 0.0f);
            // The comparison is exact, which ties the result to this calculation in double with a
            // single rounding to float at the end.
            EXPECT_EQ(second.x, static_cast<float>(93000 * std::cos(180 * double(kPiApprox) / 180)));
        } else {
            EXPECT_LT(second.x, 0.0f);
            EXPECT_GT(second.x, -200.0f);
        }
    }
}

TEST(StartPatch, RandomPatchHalfTheTimeWithRoundedCounts)
{
    const std::tuple<std::vector<float>, std::array<Integer, 4>, bool> cases[] = {
        {{0.5f}, {0, 0, 0, 0}, false},
        {{0.51f, 0.99f, 0.99f, 0.99f, 0.99f}, {7, 4, 3, 2}, true},
        {{0.9f, 0.5f, 0.5f, 0.5f, 0.5f}, {4, 2, 2, 1}, true},
    };
    // A coin of exactly 0.5 places nothing and takes no further draws, which the check for
    // remaining draws confirms. The four counts fit the draw times 7, 4, 3 and 2, rounded to the
    // nearest whole number: at 0.5 that is 3.5, 2, 1.5 and 1, giving 4, 2, 2 and 1. Cutting would
    // give 3, 2, 1 and 1.
    for (const auto& [script, counts, placed] : cases) {
        MapPlan plan = planFor(3);
        plan.startPositions[0].x = 50000;
        test::ScriptedDraws draws;
        for (float draw : script)
            draws->push(draw);
        chooseRandomStartPatch(plan);
        for (int k = 1; k <= 4; ++k)
            EXPECT_EQ(plan.startPatchRocks.at(k), counts[static_cast<std::size_t>(k - 1)]);
        EXPECT_EQ(plan.startPatchCenters.size(), placed ? 3u : 0u);
        EXPECT_EQ(draws->remaining(), 0u);
    }
}

TEST(AutomaticResources, OnlyTheDustSplitReseedsBeforeEachDraw)
{
    // 24 pockets of one kind for 2 players: 12 groups; 0.3 makes 4 sets, and 0.5 splits them 5, 3, 2 and the last 2.
    // One reseed at the start, one per split draw of the dust alone, those of each set's mix (seven for an
    // asteroid set at draws of 0.5, five for a dust set) and three per point of the 12 groups.
    const struct {
        Integer asteroids, dust;
        int reseeds;
    } cases[] = {{0, 24, 1 + 3 + 4 * 5 + 12 * 3}, {24, 0, 1 + 0 + 4 * 7 + 12 * 3}};
    // The sums are 60 reseeds for dust and 65 for asteroids. The split itself is the same for
    // both: of 12 groups, 4 are set aside as one per set, and half of the 8 spare ones go to the
    // first set, 1 + 4 = 5. Then 1 + 2 = 3 and 1 + 1 = 2 follow, and the last set takes the
    // remaining 2 without a draw.
    for (const auto& c : cases) {
        MapPlan plan = automaticPlan(2, c.asteroids, c.dust);
        test::ScriptedDraws draws{0.3f};
        pushMany(draws, 0.5f);
        generateAutomaticResources(plan);
        const OneBased<Integer>& groups = c.dust > 0 ? plan.dustSetGroups : plan.asteroidSetGroups;
        ASSERT_EQ(groups.size(), 4u) << c.asteroids;
        for (std::size_t i = 1; i <= 4; ++i)
            EXPECT_EQ(groups.at(i), (std::array{5, 3, 2, 2}[i - 1])) << c.asteroids << " set " << i;
        EXPECT_EQ(draws->reseeds(), c.reseeds) << c.asteroids;
    }
}

TEST(RandomResources, DrawsBudgetCountsAndNeverTheLargeClass)
{
    // The class is twice the draw, rounded: 0.5 gives 1, the large class, which is rejected and
    // drawn again, and 0.1 then gives 0. The extra draw moves the dust values one place along in
    // the script. The draw of 0.5 for the split gives asteroids 85 percent of the total.
    MapPlan plan = planFor(4);
    test::ScriptedDraws draws{0.4f,
                              0.5f,
                              /*asteroids*/ 0.5f,
                              /*class 1, again*/ 0.5f,
                              /*class 0*/ 0.1f,
                              /*dust*/ 0.25f,
                              0.9f,
                              /*no patch*/ 0.2f};
    pushMany(draws, 0.5f);
    chooseRandomResources(plan);
    EXPECT_FLOAT_EQ(plan.totalRUs, 1000000);
    EXPECT_FLOAT_EQ(plan.asteroidRUs, 850000);
    EXPECT_FLOAT_EQ(plan.dustRUs, 150000);
    EXPECT_EQ(plan.numAsteroidPockets, 45);
    EXPECT_EQ(plan.asteroidSizeClass, kSmallPockets);
    EXPECT_EQ(plan.numDustPockets, 10);
    EXPECT_EQ(plan.dustSizeClass, kMixedPockets);
    EXPECT_EQ(plan.startPatchCenters.size(), 0u);
    // The remainders of 45 and 10 pockets for 4 players show that the pockets were also placed,
    // not just counted.
    EXPECT_EQ(plan.numCenterAsteroidPockets, 1);
    EXPECT_EQ(plan.numCenterDustPockets, 2);
}

TEST(RandomResources, TopDrawsGiveTheLargestCounts)
{
    // A percent draw of 0 gives the lowest asteroid share seen here, 70 percent. The last scripted
    // value is a coin of exactly 0.5, which still means no start patch.
    MapPlan plan = planFor(4);
    test::ScriptedDraws draws{0.8f,
                              /*70 %*/ 0.0f,
                              test::kJustBelowOne,
                              /*Mix*/ test::kJustBelowOne,
                              test::kJustBelowOne,
                              /*1.5 rounds to Mix*/ 0.75f,
                              /*no patch*/ 0.5f};
    pushMany(draws, 0.5f);
    chooseRandomResources(plan);
    EXPECT_FLOAT_EQ(plan.totalRUs, 2000000);
    EXPECT_FLOAT_EQ(plan.asteroidRUs, 1400000);
    EXPECT_FLOAT_EQ(plan.dustRUs, 600000);
    EXPECT_EQ(plan.numAsteroidPockets, 89);
    EXPECT_EQ(plan.asteroidSizeClass, kMixedPockets);
    EXPECT_EQ(plan.numDustPockets, 39);
    EXPECT_EQ(plan.dustSizeClass, kMixedPockets);
    EXPECT_EQ(plan.startPatchCenters.size(), 0u);
}

TEST(ResourceBudget, PercentSplitsTheTotal)
{
    const std::tuple<Single, int, Single, Single> cases[] = {
        {200000, 0, 0, 200000},
        {1000000, 30, 300000, 700000},
        {2980000, 37, 1102600, 1877400},
        {3000000, 100, 3000000, 0},
    };
    // The percent is the asteroid share and dust gets the rest, so 37 percent of 2980000 is
    // 1102600 and leaves 1877400. At 0 and 100 percent one side must come out as zero.
    for (const auto& [total, percent, asteroids, dust] : cases) {
        MapPlan plan = planFor(2);
        setResourceBudget(plan, total, percent);
        EXPECT_EQ(plan.totalRUs, total);
        EXPECT_FLOAT_EQ(plan.asteroidRUs, asteroids) << percent;
        EXPECT_FLOAT_EQ(plan.dustRUs, dust) << percent;
    }
}

}  // namespace
}  // namespace kestrune
