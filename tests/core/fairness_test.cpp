#include <gtest/gtest.h>

#include "plan/fairness.h"
#include "support/plans.h"

namespace kestrune {
namespace {

TEST(Fairness, PocketRUsShareTheRocksByTheMix)
{
    const struct {
        AsteroidMix mix;
        Integer rocks;
        double rus;
    } asteroids[] = {
        {{0, 1, 0, 0, 0}, 10, 1600},
        {{1, 0, 1, 0, 0}, 4, 1440},
        {{0, 0, 0, 0, 3}, 2, 15840},
        {{0, 0, 0, 0, 0}, 20, 0},
    };
    for (const auto& [mix, rocks, rus] : asteroids) {
        AsteroidPocket set;
        set.mix = mix;
        set.rocks = rocks;
        EXPECT_DOUBLE_EQ(pocketRUs(set), rus) << rocks;
    }
    DustPocket dust;
    dust.mix = {1, 1, 1, 1};
    dust.clouds = 4;
    EXPECT_DOUBLE_EQ(pocketRUs(dust), 1108);
}

// Two players at (+-30000, 0, 0) on a map of 100000 m: RUs are counted within
// 20000 m and 40000 m. Each has its own asteroid pocket 5000 m away (1600 RUs);
// the centre asteroid pocket (1440 RUs) and the centre dust pocket (2250 RUs)
// are 30000 m from both. One crystal and one free gate pair sit on one side.
MapPlan lopsidedPlan()
{
    MapPlan plan = test::planFor(2, 100000);
    plan.startPositions[0] = {30000, 0, 0, {}, {}, 180};
    plan.startPositions[1] = {-30000, 0, 0, {}, {}, 360};
    plan.numAsteroidPockets = 3;
    plan.numAsteroidPocketSets = 2;
    plan.numCenterAsteroidPockets = 1;
    plan.asteroidSetGroups.append(1);
    plan.asteroidSetGroups.append(1);
    AsteroidPocket group;
    group.positions.append({25000, 0, 0});
    group.positions.append({-25000, 0, 0});
    group.mix = {0, 1, 0, 0, 0};
    group.rocks = 10;
    AsteroidPocket center;
    center.positions.append({0, 0, 0});
    center.mix = {1, 0, 1, 0, 0};
    center.rocks = 4;
    plan.asteroidPockets.append(group);
    plan.asteroidPockets.append(center);
    // A set beyond the set count is left from an earlier call and is not on the map.
    plan.asteroidPockets.append(group);

    plan.numDustPockets = 1;
    plan.numDustPocketSets = 1;
    plan.numCenterDustPockets = 1;
    plan.dustSetGroups.append(1);
    DustPocket dust;
    dust.positions.append({0, 0, 0});
    dust.mix = {2, 0, 0, 2};
    dust.clouds = 6;
    plan.dustPockets.append(dust);

    plan.numLargeCrystals = 1;
    plan.largeCrystals.append({-30000, 4000, 3000});
    plan.numLargeGatePairs = 1;
    plan.largeGates.append({{20000, 0, 0}, {0, 40000, 0}});
    return plan;
}

TEST(Fairness, TableOfAHandMadePlan)
{
    const MapPlan plan = lopsidedPlan();
    const auto table = fairnessTable(plan);
    ASSERT_EQ(table.size(), 2u);
    for (const PlayerFairness& row : table) {
        EXPECT_DOUBLE_EQ(row.nearRUs, 1600) << row.player;
        EXPECT_DOUBLE_EQ(row.farRUs, 1600 + 1440 + 2250) << row.player;
        EXPECT_DOUBLE_EQ(*row.nearestAsteroids, 5000);
        EXPECT_DOUBLE_EQ(*row.nearestDust, 30000);
    }
    EXPECT_NEAR(*table[0].nearestCrystal, 60207.97, 0.01);
    EXPECT_DOUBLE_EQ(*table[1].nearestCrystal, 5000);
    EXPECT_DOUBLE_EQ(*table[0].nearestSlipgate, 10000);
    EXPECT_DOUBLE_EQ(*table[1].nearestSlipgate, 50000);

    EXPECT_EQ(fairnessText(table), "player  RUs_20%  RUs_40%  asteroids_m  dust_m  crystal_m  slipgate_m\n"
                                   "1          1600     5290         5000   30000      60208       10000\n"
                                   "2          1600     5290         5000   30000       5000       50000\n");
}

TEST(Fairness, TheNearestCrystalOrGateEndOfEitherSizeCounts)
{
    MapPlan plan = lopsidedPlan();
    plan.numSmallCrystals = 1;
    plan.smallCrystals.append({30000, 0, 1000});
    plan.numSmallGatePairs = 1;
    plan.smallGates.append({{-30000, 0, 2000}, {-30000, 0, 0}});
    const auto table = fairnessTable(plan);
    EXPECT_DOUBLE_EQ(*table[0].nearestCrystal, 1000);
    EXPECT_DOUBLE_EQ(*table[1].nearestCrystal, 5000);
    EXPECT_DOUBLE_EQ(*table[0].nearestSlipgate, 10000);
    // The pair's second end lies on the start itself.
    EXPECT_DOUBLE_EQ(*table[1].nearestSlipgate, 0);
}

TEST(Fairness, LimitsAreInclusiveAndMissingObjectsShowAsDashes)
{
    MapPlan plan = lopsidedPlan();
    // The centre pockets now lie exactly 40000 m away, the group pockets exactly 20000 m.
    plan.startPositions[0].x = 40000;
    plan.startPositions[1].x = -40000;
    plan.asteroidPockets.at(1).positions.at(1).x = 20000;
    plan.asteroidPockets.at(1).positions.at(2).x = -20000;
    plan.numDustPockets = 0;
    plan.numLargeCrystals = 0;
    plan.numLargeGatePairs = 0;
    const auto table = fairnessTable(plan);
    EXPECT_DOUBLE_EQ(table[0].nearRUs, 1600);
    EXPECT_DOUBLE_EQ(table[0].farRUs, 1600 + 1440);
    EXPECT_EQ(fairnessText(table), "player  RUs_20%  RUs_40%  asteroids_m  dust_m  crystal_m  slipgate_m\n"
                                   "1          1600     3040        20000       -          -           -\n"
                                   "2          1600     3040        20000       -          -           -\n");
}

}  // namespace
}  // namespace kestrune
