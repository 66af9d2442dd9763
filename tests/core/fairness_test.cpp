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

// One start at (30000, 0, 0) and one asteroid pocket of 1600 RUs `away`
// metres from it, partly upwards, on a map `size` metres across whose Y size
// differs from it.
MapPlan onePocketAway(Single size, double away)
{
    MapPlan plan = test::planFor(2, size);
    plan.universeSizeY = size * 3;
    plan.startPositions[0] = {30000, 0, 0, {}, {}, 180};
    plan.startPositions[1] = {-30000, 0, 0, {}, {}, 360};
    plan.numAsteroidPockets = 1;
    plan.numAsteroidPocketSets = 1;
    plan.numCenterAsteroidPockets = 1;
    plan.asteroidSetGroups.append(0);
    AsteroidPocket set;
    set.positions.append({30000, static_cast<Single>(0.6 * away), static_cast<Single>(0.8 * away)});
    set.mix = {0, 1, 0, 0, 0};
    set.rocks = 10;
    plan.asteroidPockets.append(set);
    return plan;
}

TEST(Fairness, RUsAreCountedWithinTwentyAndFortyPercentOfTheMapsSize)
{
    const struct {
        Single size;
        double away;
        double nearRUs;
        double farRUs;
    } cases[] = {
        {100000, 20000, 1600, 1600}, {100000, 20050, 0, 1600}, {100000, 40000, 0, 1600}, {100000, 40050, 0, 0},
        {150000, 30000, 1600, 1600}, {150000, 30050, 0, 1600}, {150000, 60000, 0, 1600}, {150000, 60050, 0, 0},
    };
    for (const auto& [size, away, nearRUs, farRUs] : cases) {
        const auto table = fairnessTable(onePocketAway(size, away));
        ASSERT_EQ(table.size(), 2u);
        EXPECT_DOUBLE_EQ(table[0].nearRUs, nearRUs) << size << " " << away;
        EXPECT_DOUBLE_EQ(table[0].farRUs, farRUs) << size << " " << away;
        EXPECT_NEAR(*table[0].nearestAsteroids, away, 0.01) << size;
    }
}

// Each size of gate and crystal counts by its own count: an entry beyond it
// is left from an earlier call and is not on the map.
TEST(Fairness, EachSizeOfGateAndCrystalCountsByItsOwnCount)
{
    const Vec3 nearby{33000, 4000, 0};
    const Vec3 farAway{-90000, 0, 0};
    for (int size = 0; size < 3; ++size) {
        MapPlan plan = onePocketAway(100000, 1000);
        OneBased<GatePair>* gates[] = {&plan.largeGates, &plan.mediumGates, &plan.smallGates};
        Integer* counts[] = {&plan.numLargeGatePairs, &plan.numMediumGatePairs, &plan.numSmallGatePairs};
        // Every size holds a stale pair next to the start; only this size's pair far away counts.
        for (int other = 0; other < 3; ++other)
            gates[other]->append({nearby, nearby});
        gates[size]->at(1) = {farAway, {0, -40000, 0}};
        *counts[size] = 1;
        EXPECT_EQ(fairnessTable(plan)[0].nearestSlipgate, std::optional<double>(50000)) << size;
        // Its second end counts as much as its first.
        gates[size]->at(1) = {farAway, {30000, 0, 6000}};
        EXPECT_EQ(fairnessTable(plan)[0].nearestSlipgate, std::optional<double>(6000)) << size;
    }
    for (const bool large : {true, false}) {
        MapPlan plan = onePocketAway(100000, 1000);
        plan.largeCrystals.append(nearby);
        plan.smallCrystals.append(nearby);
        (large ? plan.largeCrystals : plan.smallCrystals).at(1) = {30000, -7000, 0};
        (large ? plan.numLargeCrystals : plan.numSmallCrystals) = 1;
        EXPECT_EQ(fairnessTable(plan)[0].nearestCrystal, std::optional<double>(7000)) << large;
    }
}

}  // namespace
}  // namespace kestrune
