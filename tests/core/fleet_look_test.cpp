#include <set>

#include <gtest/gtest.h>

#include "generate/back_music.h"
#include "generate/description.h"
#include "generate/fleet.h"
#include "support/plans.h"
#include "support/scoped_draws.h"

namespace kestrune {
namespace {

using test::planFor;

// One pick: a score draw for each of the types not yet chosen, then the count draw.
void pushPick(test::ScriptedDraws& draws, int remainingTypes, int winnerAmongRemaining, float countDraw)
{
    for (int j = 0; j < remainingTypes; ++j)
        draws->push(j == winnerAmongRemaining ? 0.9f : 0.1f);
    draws->push(countDraw);
}

TEST(ChooseRandomFleet, FirstDrawGivesTheNumberOfTypes)
{
    for (const auto& [first, expected] : {std::pair{0.99f, 5}, std::pair{0.1f, 1}, std::pair{0.0f, 1}, std::pair{0.4f, 3}}) {
        MapPlan plan = planFor(2);
        test::ScriptedDraws draws{first};
        for (int pick = 0; pick < expected; ++pick)
            pushPick(draws, 23 - pick, 0, 0.0f);
        chooseRandomFleet(plan);
        EXPECT_EQ(plan.numStartShipTypes, expected) << first;
        EXPECT_EQ(draws->remaining(), 0u);
        EXPECT_EQ(draws->reseeds(), 0);
    }
}

TEST(ChooseRandomFleet, PicksTheHighestScoreAndGivesEveryPlayerTheSameFleet)
{
    MapPlan plan = planFor(4);
    test::ScriptedDraws draws{0.2f};  // two types
    pushPick(draws, 23, 2, 0.0f);      // sProcessor, at most 1
    pushPick(draws, 22, 0, 0.99f);     // sRecon, 7 of 7
    chooseRandomFleet(plan);
    for (const StartPosition& start : plan.startPositions) {
        EXPECT_EQ(start.shipTypes, (std::vector<std::string>{"sProcessor", "sRecon"}));
        EXPECT_EQ(start.shipCounts, (std::vector<Integer>{1, 7}));
    }
}

TEST(ChooseRandomFleet, TiesGoToTheLowerNumberAndZeroScoresToTheFirstFreeType)
{
    MapPlan plan = planFor(2);
    test::ScriptedDraws draws{0.2f};
    // sRecon and sWorker share weight 0.95: equal draws keep sRecon.
    for (int j = 0; j < 23; ++j)
        draws->push(j < 2 ? 0.5f : 0.0f);
    draws->push(0.5f);
    // No score above 0: the lowest type not yet chosen, sWorker.
    for (int j = 0; j < 22; ++j)
        draws->push(0.0f);
    draws->push(0.5f);
    chooseRandomFleet(plan);
    EXPECT_EQ(plan.startPositions[0].shipTypes, (std::vector<std::string>{"sRecon", "sWorker"}));
    EXPECT_EQ(plan.startPositions[0].shipCounts, (std::vector<Integer>{4, 4}));
}

TEST(ChooseRandomFleet, NeverRepeatsATypeOrExceedsItsMaximum)
{
    test::SeededDraws seeded(5u);
    for (int run = 0; run < 2000; ++run) {
        MapPlan plan = planFor(3);
        chooseRandomFleet(plan);
        ASSERT_GE(plan.numStartShipTypes, 1);
        ASSERT_LE(plan.numStartShipTypes, 5);
        const StartPosition& start = plan.startPositions[0];
        std::set<std::string> types(start.shipTypes.begin(), start.shipTypes.end());
        ASSERT_EQ(types.size(), start.shipTypes.size());
        for (std::size_t i = 0; i < start.shipTypes.size(); ++i) {
            const ShipType* type = findShipType(start.shipTypes[i]);
            ASSERT_NE(type, nullptr);
            ASSERT_GE(start.shipCounts[i], 1);
            ASSERT_LE(start.shipCounts[i], type->maximumCount);
        }
    }
}

TEST(BackgroundAndMusic, NamesCarryTwoDigits)
{
    EXPECT_EQ(backgroundNameFor(1), "Mission01");
    EXPECT_EQ(backgroundNameFor(12), "Mission12");
    EXPECT_EQ(musicNameFor(0), "SongNumber 00");
    EXPECT_EQ(musicNameFor(7), "SongNumber 07");
    EXPECT_EQ(musicNameFor(49), "SongNumber 49");
}

TEST(BackgroundAndMusic, RandomDrawSkipsTheFirstAndLastTrack)
{
    const std::tuple<float, float, const char*, const char*> cases[] = {
        {0.0f, 0.0f, "Mission01", "SongNumber 01"},
        {0.99999f, 0.99999f, "Mission17", "SongNumber 48"},
        {0.5f, 0.2f, "Mission09", "SongNumber 10"},
    };
    for (const auto& [b, m, background, music] : cases) {
        MapPlan plan = planFor(2);
        test::ScriptedDraws draws{b, m};
        chooseRandomBackMusic(plan);
        EXPECT_EQ(plan.backgroundName, background);
        EXPECT_EQ(plan.musicName, music);
        EXPECT_EQ(draws->reseeds(), 0);
    }
}

TEST(SuggestedDescription, NameAndPlayersThenTheDateOnTheFifthLine)
{
    const MapPlan plan = planFor(4, 135000, "Outpost");
    EXPECT_EQ(suggestedDescription(plan, "March 09, 2002"), "Outpost [4]\r\n\r\n\r\n\r\nMarch 09, 2002");
}

}  // namespace
}  // namespace kestrune
