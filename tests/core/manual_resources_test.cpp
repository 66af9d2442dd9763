/*
 * Checks how pocket types entered by hand become the numbered pocket sets of a plan. Each test
 * fills the type lists or the centre fields, calls takePocketTypes to choose the types that count,
 * and, where positions matter, generateManualResources after it. A centre pocket forms a set of
 * its own behind those of the types. The pocket totals count single pockets, one per group and
 * player, and not sets.
 */
#include <gtest/gtest.h>

#include "generate/manual_resources.h"
#include "support/plans.h"
#include "support/scoped_draws.h"

namespace kestrune {
namespace {

using test::planFor;

// The radius comes last here so that it can have a default, but it is the second field of the
// type.
AsteroidPocketType asteroidType(AsteroidMix mix, Integer rocks, Integer groups, Single radius = 4000)
{
    return {mix, radius, rocks, groups};
}

TEST(TakePocketTypes, PassesOverTypesLeftAsAdded)
{
    MapPlan plan = planFor(3);
    plan.asteroidPocketTypes.append({});  // as added: passed over
    plan.asteroidPocketTypes.append(asteroidType({1, 2, 3, 4, 5}, 0, 0));  // no zero weight: taken
    plan.asteroidPocketTypes.append(asteroidType({0, 2, 0, 0, 0}, 7, 0));  // rocks but no groups: taken
    plan.asteroidPocketTypes.append(asteroidType({0, 0, 0, 0, 0}, 0, 2));  // groups: taken
    plan.dustPocketTypes.append({});
    plan.dustPocketTypes.append({{5, 5, 5, 5}, 2000, 9, 1});
    takePocketTypes(plan);

    // Four types went in and three were taken. The taken ones close up and are numbered from 1, so
    // entry 2 is the third type appended.
    ASSERT_EQ(plan.asteroidPockets.size(), 3u);
    EXPECT_EQ(plan.asteroidPockets.at(1).mix, (AsteroidMix{1, 2, 3, 4, 5}));
    EXPECT_EQ(plan.asteroidPockets.at(2).rocks, 7);
    EXPECT_EQ(plan.asteroidPockets.at(3).radius, 4000.0f);
    EXPECT_EQ(plan.asteroidSetGroups.at(3), 2);
    // Only the last type has groups: 2 groups for 3 players make 6 pockets. The dust type below
    // has 1 group, which makes 3.
    EXPECT_EQ(plan.numAsteroidPockets, 6);
    ASSERT_EQ(plan.dustPockets.size(), 1u);
    EXPECT_EQ(plan.dustPockets.at(1).clouds, 9);
    EXPECT_EQ(plan.numDustPockets, 3);
}

TEST(TakePocketTypes, NoTypesGiveNoSets)
{
    MapPlan plan = planFor(2);
    // A count left from before must be replaced by 0, even with no types to take.
    plan.numAsteroidPockets = 12;
    takePocketTypes(plan);
    generateManualResources(plan);
    EXPECT_EQ(plan.numAsteroidPockets, 0);
    EXPECT_EQ(plan.numDustPockets, 0);
    EXPECT_EQ(plan.numAsteroidPocketSets, 0);
    EXPECT_EQ(plan.numDustPocketSets, 0);
    EXPECT_EQ(plan.numCenterAsteroidPockets, 0);
}

TEST(ManualResources, GroupsAreDrawnOncePerGroupAndCopied)
{
    MapPlan plan = planFor(3, 100000);
    plan.asteroidPocketTypes.append(asteroidType({1, 1, 1, 1, 1}, 10, 2));
    plan.asteroidPocketTypes.append(asteroidType({1, 1, 1, 1, 1}, 10, 0));
    takePocketTypes(plan);
    // Each group takes three draws, for x, y and z, and a draw d stands for 2d - 1 of the range.
    // So 0.75 gives x = 0.5 * 0.96 * 100000 = 48000, and 0.25 as the second group's y gives
    // -48000.
    test::ScriptedDraws draws{0.75f, 0.5f, 0.25f, 0.5f, 0.25f, 0.75f};
    generateManualResources(plan);
    // Two groups use up all six draws, so neither the copies for the other players nor the set
    // with 0 groups may draw.
    EXPECT_EQ(draws->remaining(), 0u);
    EXPECT_EQ(plan.numAsteroidPocketSets, 2);
    const auto& positions = plan.asteroidPockets.at(1).positions;
    ASSERT_EQ(positions.size(), 6u);
    EXPECT_FLOAT_EQ(positions.at(1).x, 0.5f * 0.96f * 100000);
    EXPECT_EQ(positions.at(4).x, 0.0f);
    EXPECT_FLOAT_EQ(positions.at(4).y, -0.5f * 0.96f * 100000);
    // Entries 1 and 4 are the drawn points; the two after each are its copies for the other
    // players, at the same height.
    for (std::size_t base : {1u, 4u})
        for (std::size_t k = 1; k < 3; ++k)
            EXPECT_EQ(positions.at(base + k).z, positions.at(base).z);
    EXPECT_TRUE(plan.asteroidPockets.at(2).positions.empty());
}

TEST(ManualResources, CenterPocketNeedsAWeightAndACount)
{
    struct Case {
        AsteroidMix mix;
        Integer rocks;
        bool made;
    };
    const Case cases[] = {
        {{0, 0, 0, 0, 0}, 5, false},
        {{0, 3, 0, 0, 0}, 0, false},
        {{0, 3, 0, 0, 0}, 5, true},
    };
    for (const Case& c : cases) {
        MapPlan plan = planFor(4);
        plan.centerAsteroidMix = c.mix;
        plan.centerAsteroidRocks = c.rocks;
        plan.centerAsteroidRadius = 6000;
        takePocketTypes(plan);
        generateManualResources(plan);
        EXPECT_EQ(plan.numCenterAsteroidPockets, c.made ? 1 : 0);
        EXPECT_EQ(plan.numAsteroidPocketSets, c.made ? 1 : 0);
        if (!c.made)
            continue;
        const AsteroidPocket& center = plan.asteroidPockets.at(1);
        // One position for four players: the centre is not copied around the map.
        ASSERT_EQ(center.positions.size(), 1u);
        EXPECT_EQ(center.positions.at(1), (Vec3{0, 0, 0}));
        EXPECT_EQ(center.mix, c.mix);
        EXPECT_EQ(center.rocks, 5);
        EXPECT_EQ(center.radius, 6000.0f);
        EXPECT_EQ(plan.asteroidSetGroups.at(1), 1);
        // Counted, so the writer writes it though no type was taken.
        EXPECT_EQ(plan.numAsteroidPockets, 1);
    }
}

TEST(ManualResources, CenterDustFollowsTheTypeSets)
{
    MapPlan plan = planFor(2);
    plan.dustPocketTypes.append({{1, 0, 0, 0}, 3000, 4, 1});
    plan.centerDustMix = {0, 0, 0, 2};
    plan.centerDustClouds = 12;
    plan.centerDustRadius = 1000;
    takePocketTypes(plan);
    test::SeededDraws seeded(8u);
    generateManualResources(plan);
    EXPECT_EQ(plan.numDustPocketSets, 2);
    EXPECT_EQ(plan.numCenterDustPockets, 1);
    EXPECT_EQ(plan.dustPockets.at(1).positions.size(), 2u);
    EXPECT_EQ(plan.dustPockets.at(2).clouds, 12);
    // One group for two players gives 2 pockets, and the centre adds 1.
    EXPECT_EQ(plan.numDustPockets, 3);
}

}  // namespace
}  // namespace kestrune
