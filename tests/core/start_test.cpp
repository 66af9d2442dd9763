#include <cmath>

#include <gtest/gtest.h>

#include "generate/start_positions.h"
#include "support/plans.h"
#include "support/scoped_draws.h"

namespace kestrune {
namespace {

MapPlan newMap(Integer players, Single size)
{
    MapPlan plan;
    resetForStartUp(plan, "/maps");
    startNewMap(plan, "Start", players);
    resetForWizard(plan);
    setMapSize(plan, size, 30000, 1);
    return plan;
}

TEST(PlaceStartPositions, FourPlayersOnOneCircleFacingTheCentre)
{
    MapPlan plan = newMap(4, 135000);
    test::ScriptedDraws draws{0.5f};
    placeStartPositions(plan);
    EXPECT_EQ(draws->reseeds(), 1);
    EXPECT_EQ(plan.piApprox, kPiApprox);
    EXPECT_EQ(plan.playerAngleStep, 90.0f);

    const float r = 135000 * 0.95f - 0.5f * (135000 * 0.15f);
    ASSERT_EQ(plan.startPositions.size(), 4u);
    EXPECT_FLOAT_EQ(plan.startPositions[0].x, r);
    EXPECT_EQ(plan.startPositions[0].y, 0.0f);
    EXPECT_EQ(plan.startPositions[0].heading, 180.0f);

    const float headings[] = {180, 270, 360, 450};
    for (int p = 0; p < 4; ++p) {
        const StartPosition& start = plan.startPositions[static_cast<std::size_t>(p)];
        EXPECT_EQ(start.heading, headings[p]);
        EXPECT_EQ(start.z, 0.0f);
        EXPECT_NEAR(std::hypot(start.x, start.y), r, 0.05);
    }
    // 90 degrees converted with 22/7 lies just past the y axis.
    EXPECT_LT(plan.startPositions[1].x, 0.0f);
    EXPECT_GT(plan.startPositions[1].x, -200.0f);
}

TEST(PlaceStartPositions, TwoPlayersMissTheExactMirrorPoint)
{
    MapPlan plan = newMap(2, 100000);
    test::ScriptedDraws draws{0.0f};
    placeStartPositions(plan);
    EXPECT_FLOAT_EQ(plan.startPositions[0].x, 95000);
    const StartPosition& second = plan.startPositions[1];
    EXPECT_LT(second.y, 0.0f);
    EXPECT_LT(second.x, -94990.0f);
    EXPECT_EQ(second.heading, 360.0f);
}

TEST(PlaceStartPositions, SevenPlayersAccumulateTheSingleAngle)
{
    MapPlan plan = newMap(7, 80000);
    test::ScriptedDraws draws{0.25f};
    placeStartPositions(plan);
    const float step = static_cast<float>(360.0 / 7);
    EXPECT_EQ(plan.playerAngleStep, step);
    float angle = 0;
    for (std::size_t p = 1; p < 7; ++p) {
        angle = angle + step;
        EXPECT_EQ(plan.startPositions[p].heading, static_cast<float>(angle + 180.0)) << p;
    }
}

TEST(RandomMapSize, DrawsSizeHeightSpreadThenPlaces)
{
    MapPlan plan = newMap(3, 0);
    test::ScriptedDraws draws{0.0f, 0.5f, 0.0f, 0.0f};
    randomizeMapSize(plan);
    EXPECT_EQ(draws->reseeds(), 2);
    EXPECT_EQ(plan.universeSizeX, 50000.0f);
    EXPECT_EQ(plan.universeSizeY, 50000.0f);
    EXPECT_EQ(plan.universeSizeZ, 55000.0f);
    EXPECT_FLOAT_EQ(plan.verticalSpread, 0.15f);
    EXPECT_FLOAT_EQ(plan.startPositions[0].x, 47500);
    const float headings[] = {180, 300, 420};
    for (std::size_t p = 0; p < 3; ++p)
        EXPECT_EQ(plan.startPositions[p].heading, headings[p]);
}

TEST(MapPlanResets, WizardOpeningClearsTheMapAndKeepsTheRunSettings)
{
    MapPlan plan;
    resetForStartUp(plan, "/maps");
    EXPECT_EQ(plan.edgeMargin, 0.96f);
    EXPECT_EQ(plan.numStartShipTypes, 0);
    startNewMap(plan, "Old", 4);
    resetForWizard(plan);
    plan.universeSizeX = 90000;
    plan.playerAngleStep = 90;
    plan.numLargeCrystals = 5;
    plan.numSmallGatePairs = 3;
    plan.numAsteroidPockets = 30;
    plan.asteroidSetGroups.append(2);
    plan.asteroidPocketTypes.append({});
    plan.startPatchRocks.at(2) = 4;
    plan.backgroundName = "Mission03";
    plan.asteroidSizeClass = 1;
    plan.verticalSpread = 0.5f;
    plan.helpTopic = 1;
    plan.mapsRoot = "/elsewhere";

    startNewMap(plan, "New", 3);
    resetForWizard(plan);
    EXPECT_EQ(plan.mapName, "New");
    EXPECT_EQ(plan.numPlayers, 3);
    EXPECT_EQ(plan.startPositions.size(), 3u);
    EXPECT_EQ(plan.universeSizeX, 0.0f);
    EXPECT_EQ(plan.playerAngleStep, 0.0f);
    EXPECT_EQ(plan.numLargeCrystals, 0);
    EXPECT_EQ(plan.numSmallGatePairs, 0);
    EXPECT_EQ(plan.numAsteroidPockets, 0);
    EXPECT_TRUE(plan.asteroidSetGroups.empty());
    EXPECT_TRUE(plan.asteroidPocketTypes.empty());
    EXPECT_EQ(plan.startPatchRocks.at(2), 0);
    EXPECT_EQ(plan.startPatchRocks.size(), 4u);
    EXPECT_EQ(plan.backgroundName, "");
    EXPECT_EQ(plan.mapsRoot, "/elsewhere");
    EXPECT_EQ(plan.asteroidSizeClass, 1);
    EXPECT_EQ(plan.verticalSpread, 0.5f);
    EXPECT_EQ(plan.helpTopic, 1);
    EXPECT_EQ(plan.edgeMargin, 0.96f);
}

}  // namespace
}  // namespace kestrune
