/*
 * Checks where players start, how a random map size leads to those places, and what the two resets
 * of a plan clear or keep. The placement tests script their draws, so that radius, angle and
 * heading can be computed by hand and compared, in part to the last bit. The reset tests go the
 * other way: they fill a plan with leftovers, run the reset and compare the text of the whole plan
 * with that of a fresh one in which just the surviving fields are set.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "generate/start_positions.h"
#include "support/plan_text.h"
#include "support/plans.h"
#include "support/scoped_draws.h"

namespace kestrune {
namespace {

MapPlan newMap(Integer players, Single size)
{
    // The order matters. The start-up reset would wipe the name and the players, so startNewMap
    // comes after it; the wizard reset clears the universe size, so the size is set last.
    MapPlan plan;
    resetForStartUp(plan, "/maps");
    startNewMap(plan, "Start", players);
    resetForWizard(plan);
    setUniverseSize(plan, size, 30000, 1);
    return plan;
}

TEST(PlaceStartPositions, FourPlayersOnOneCircleFacingTheCenter)
{
    MapPlan plan = newMap(4, 135000);
    test::ScriptedDraws draws{0.5f};
    placeStartPositions(plan);
    EXPECT_EQ(draws->reseeds(), 1);
    EXPECT_EQ(plan.piApprox, kPiApprox);
    EXPECT_EQ(plan.playerAngleStep, 90.0f);

    // The radius runs from 0.95 of the size inward over a band of 0.15 as the draw grows: 128250 -
    // 0.5 x 20250 = 118125. One draw serves all players, which keeps them on one circle.
    const float r = 135000 * 0.95f - 0.5f * (135000 * 0.15f);
    ASSERT_EQ(plan.startPositions.size(), 4u);
    EXPECT_FLOAT_EQ(plan.startPositions[0].x, r);
    EXPECT_EQ(plan.startPositions[0].y, 0.0f);
    EXPECT_EQ(plan.startPositions[0].heading, 180.0f);

    // The heading is the player's angle plus 180, which points back at the center. It is not
    // brought back below 360, so the third and fourth players have 360 and 450.
    const float headings[] = {180, 270, 360, 450};
    for (int p = 0; p < 4; ++p) {
        const StartPosition& start = plan.startPositions[static_cast<std::size_t>(p)];
        EXPECT_EQ(start.heading, headings[p]);
        EXPECT_EQ(start.z, 0.0f);
        EXPECT_NEAR(std::hypot(start.x, start.y), r, 0.05);
    }
    // 90 degrees converted with 22/7 lies just past the y axis.
    EXPECT_LT(plan.startPositions[1].x, 0.0f);
    // 22/7 makes a quarter turn about 0.00063 radians too large, which at a radius of 118125 puts
    // x near -75. The bound leaves room for that error and for little more.
    EXPECT_GT(plan.startPositions[1].x, -200.0f);
}

TEST(PlaceStartPositions, TwoPlayersMissTheExactMirrorPoint)
{
    MapPlan plan = newMap(2, 100000);
    test::ScriptedDraws draws{0.0f};
    placeStartPositions(plan);
    EXPECT_FLOAT_EQ(plan.startPositions[0].x, 95000);
    const StartPosition& second = plan.startPositions[1];
    // Half a turn comes out as 22/7 instead of pi, about 0.00126 radians too far, so y is near
    // -120 rather than 0 while x stays within a meter of -95000. Using a more exact pi in the
    // placement would fail here.
    EXPECT_LT(second.y, 0.0f);
    EXPECT_LT(second.x, -94990.0f);
    EXPECT_EQ(second.heading, 360.0f);
}

TEST(PlaceStartPositions, SevenPlayersAccumulateTheSingleAngle)
{
    // The radius is 0.95 x 80000 - 0.25 x 12000 = 73000. The table is compared without tolerance,
    // so a change in the order or the precision of the additions shows up as a failure.
    MapPlan plan = newMap(7, 80000);
    test::ScriptedDraws draws{0.25f};
    placeStartPositions(plan);
    EXPECT_EQ(plan.playerAngleStep, static_cast<float>(360.0 / 7));
    // r = 73000; an angle summed in double instead would move players 3, 5 and 6 by a float step.
    const float expected[7][3] = {
        {73000, 0, 180},
        {45494.137f, 57090.137f, 231.42857f},
        {-16295.441f, 71157.984f, 282.85715f},
        {-65805.008f, 31602.223f, 334.28571f},
        {-65724.891f, -31768.514f, 385.71429f},
        {-16115.452f, -71198.961f, 437.14285f},
        {45638.344f, -56974.922f, 488.57141f},
    };
    for (std::size_t p = 0; p < 7; ++p) {
        const StartPosition& start = plan.startPositions[p];
        EXPECT_EQ(start.x, expected[p][0]) << p;
        EXPECT_EQ(start.y, expected[p][1]) << p;
        EXPECT_EQ(start.heading, expected[p][2]) << p;
    }
}

TEST(RandomMapSize, DrawsSizeHeightSpreadThenPlaces)
{
    // Size 50000 up to 200000, height 10000 up to 100000, spread 0.15 up to 1.
    const std::tuple<float, float, float, float> cases[] = {
        {0.0f, 50000, 10000, 0.15f},
        {0.5f, 125000, 55000, 0.575f},
        {test::kJustBelowOne, 200000, 100000, 1},
    };
    for (const auto& [draw, size, height, spread] : cases) {
        // The size of 0 given here is a placeholder that randomizeMapSize has to replace.
        MapPlan plan = newMap(3, 0);
        // The first three draws set size, height and spread; for 0.5 that is 50000 + 0.5 x 150000
        // = 125000, 10000 + 0.5 x 90000 = 55000 and 0.15 + 0.5 x 0.85 = 0.575. The closing 0 goes
        // to the placement and puts the players on the outermost circle, 0.95 of the size.
        test::ScriptedDraws draws{draw, draw, draw, 0.0f};
        randomizeMapSize(plan);
        // One reseed belongs to the size draws and one to the placement that follows them.
        EXPECT_EQ(draws->reseeds(), 2);
        EXPECT_FLOAT_EQ(plan.universeSizeX, size) << draw;
        EXPECT_EQ(plan.universeSizeY, plan.universeSizeX);
        EXPECT_FLOAT_EQ(plan.universeSizeZ, height) << draw;
        EXPECT_FLOAT_EQ(plan.verticalSpread, spread) << draw;
        EXPECT_FLOAT_EQ(plan.startPositions[0].x, 0.95f * size);
        const float headings[] = {180, 300, 420};
        for (std::size_t p = 0; p < 3; ++p)
            EXPECT_EQ(plan.startPositions[p].heading, headings[p]);
    }
}

// Gives every field of the plan a value that no reset leaves behind.
void dirtyEveryField(MapPlan& plan)
{
    // A field added to MapPlan needs a line here as well. Without one it keeps its default, and a
    // reset that forgets it would still pass the tests below.
    plan.mapName = "Old";
    plan.numPlayers = 5;
    plan.mapsRoot = "/elsewhere";
    plan.mapFolderName = "vyxOld5";
    plan.mapFolderPath = "/elsewhere/vyxOld5/";
    plan.universeSizeX = 90000;
    plan.universeSizeY = 90000;
    plan.universeSizeZ = 20000;
    plan.verticalSpread = 0.5f;
    plan.edgeMargin = 0.5f;
    plan.piApprox = 3;
    plan.playerAngleStep = 72;
    plan.startPositions.assign(5, StartPosition{1, 2, 3, {"sRecon"}, {4}, 180});
    plan.numStartShipTypes = 1;
    plan.totalRUs = 1000000;
    plan.asteroidRUs = 700000;
    plan.dustRUs = 300000;
    plan.numAsteroidPockets = 30;
    plan.numDustPockets = 12;
    plan.asteroidSizeClass = 1;
    plan.dustSizeClass = 0;
    plan.numAsteroidPocketSets = 2;
    plan.numDustPocketSets = 1;
    plan.asteroidSetGroups.append(2);
    plan.dustSetGroups.append(3);
    plan.numCenterAsteroidPockets = 1;
    plan.numCenterDustPockets = 2;
    plan.asteroidPockets.append({{}, {1, 2, 3, 4, 5}, 1500, 9});
    // The pocket gets a position of its own, so that the nested list is not empty either.
    plan.asteroidPockets.at(1).positions.append({1, 1, 1});
    plan.dustPockets.append({{}, {1, 2, 3, 4}, 2500, 8});
    plan.asteroidPocketTypes.append({{1, 1, 1, 1, 1}, 2000, 3, 1});
    plan.dustPocketTypes.append({{2, 2, 2, 2}, 3000, 4, 2});
    plan.centerAsteroidMix = {1, 2, 3, 4, 5};
    plan.centerAsteroidRocks = 6;
    plan.centerAsteroidRadius = 1200;
    plan.centerDustMix = {1, 2, 3, 4};
    plan.centerDustClouds = 7;
    plan.centerDustRadius = 1300;
    // These entries are overwritten in place, not appended: the list has a fixed number of
    // classes, counted from 1.
    for (int k = 1; k <= kStartPatchClasses; ++k)
        plan.startPatchRocks.at(k) = static_cast<Integer>(k);
    plan.startPatchCenters.assign(5, Vec3{4, 5, 6});
    plan.numLargeCrystals = 5;
    plan.numSmallCrystals = 6;
    plan.largeCrystals.append({7, 7, 7});
    plan.smallCrystals.append({8, 8, 8});
    plan.numLargeGatePairs = 1;
    plan.numMediumGatePairs = 2;
    plan.numSmallGatePairs = 3;
    plan.largeGates.append({{1, 1, 1}, {2, 2, 2}});
    plan.mediumGates.append({{3, 3, 3}, {4, 4, 4}});
    plan.smallGates.append({{5, 5, 5}, {6, 6, 6}});
    plan.backgroundName = "Mission03";
    plan.musicName = "SongNumber 04";
}

TEST(MapPlanResets, StartUpLeavesOnlyTheMapsFolderAndTheMargin)
{
    MapPlan plan;
    dirtyEveryField(plan);
    resetForStartUp(plan, "/maps");
    // Starting from a default plan makes the comparison cover the cleared fields too: whatever is
    // not set here must be back at its default.
    MapPlan expected;
    expected.mapsRoot = "/maps";
    expected.edgeMargin = 0.96f;
    EXPECT_EQ(test::planText(plan), test::planText(expected));
    // The rock counts go back to their defaults, but the list must keep its four entries, since
    // code such as the loop in dirtyEveryField writes to them by index.
    EXPECT_EQ(plan.startPatchRocks.size(), 4u);
}

TEST(MapPlanResets, WizardOpeningClearsTheMapAndKeepsTheRunSettings)
{
    MapPlan plan;
    dirtyEveryField(plan);
    // Both calls are tested as one sequence, so the expectations below do not tell which of them
    // cleared a field. The five old start positions must give way to three default ones.
    startNewMap(plan, "New", 3);
    resetForWizard(plan);

    // Kept: the new map's name, players and start positions, and the settings of the run.
    MapPlan expected;
    expected.mapName = "New";
    expected.numPlayers = 3;
    expected.startPositions.assign(3, StartPosition{});
    expected.mapsRoot = "/elsewhere";
    expected.edgeMargin = 0.5f;
    expected.verticalSpread = 0.5f;
    // The value 3 for pi survives, while the angle step of 72 derived for five players must not.
    // The spread likewise stays although the three universe sizes are cleared.
    expected.piApprox = 3;
    expected.asteroidSizeClass = 1;
    expected.dustSizeClass = 0;
    EXPECT_EQ(test::planText(plan), test::planText(expected));
}

}  // namespace
}  // namespace kestrune
