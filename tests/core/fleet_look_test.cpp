/*
 * Checks the random fleet, the ship catalogue it picks from, the background and music names, and
 * the suggested description. The fleet tests script the draws in the order the generator takes
 * them: one for the number of types, then for each pick one score draw per type still free and one
 * count draw. A script of the wrong length or order would therefore shift the later picks. A
 * seeded run covers the general limits.
 */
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
    // The winner is a position among the types still free, not a catalogue index. Scores also
    // scale with weight, so 0.9 against 0.1 only wins for a type that is heavy enough: at weight
    // 0.1 it gives 0.09, below the 0.095 of a 0.95 type drawn at 0.1.
    for (int j = 0; j < remainingTypes; ++j)
        draws->push(j == winnerAmongRemaining ? 0.9f : 0.1f);
    draws->push(countDraw);
}

TEST(ChooseRandomFleet, FirstDrawGivesTheNumberOfTypes)
{
    // The number of types is the whole part of five times the draw, plus one: 0.4 gives 2 + 1 = 3.
    // That run uses 1 + 24 + 23 + 22 = 70 draws, and the check on remaining draws below shows that
    // none is left over.
    for (const auto& [first, expected] :
         {std::pair{0.99f, 5}, std::pair{0.1f, 1}, std::pair{0.0f, 1}, std::pair{0.4f, 3}}) {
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
    pushPick(draws, 23, 2, 0.0f);  // sProcessor, at most 1
    pushPick(draws, 22, 0, 0.99f);  // sRecon, 7 of 7
    chooseRandomFleet(plan);
    for (const StartPosition& start : plan.startPositions) {
        // The lists keep the order of picking, so sProcessor comes first although sRecon precedes
        // it in the catalogue.
        EXPECT_EQ(start.shipTypes, (std::vector<std::string>{"sProcessor", "sRecon"}));
        EXPECT_EQ(start.shipCounts, (std::vector<Integer>{1, 7}));
    }
}

TEST(ChooseRandomFleet, CountDrawCoversOneToTheTypesMaximum)
{
    // 13981013 / 2^24 times 6 is 4.9999999 in double but 5 in float.
    const std::tuple<int, float, const char*, Integer> cases[] = {
        {1, 13981013.0f / 16777216.0f, "sWorker", 5},
        {4, test::kJustBelowOne, "sMimic", 4},
        {0, 0.5f, "sRecon", 4},
        {10, test::kJustBelowOne, "sDestroyer", 1},
    };
    // The count is the whole part of draw times maximum, plus one. For sRecon, 0.5 * 7 = 3.5 gives
    // 4, and a draw just below one stays at the maximum. The sWorker case would give 6 if the
    // product were rounded to float.
    for (const auto& [winner, countDraw, identifier, count] : cases) {
        MapPlan plan = planFor(2);
        test::ScriptedDraws draws{0.0f};
        pushPick(draws, 23, winner, countDraw);
        chooseRandomFleet(plan);
        EXPECT_EQ(plan.startPositions[1].shipTypes, std::vector<std::string>{identifier});
        EXPECT_EQ(plan.startPositions[1].shipCounts, std::vector<Integer>{count}) << identifier;
    }
}

TEST(ShipCatalogue, HoldsTheTwentyThreeTypesWithWeightAndMaximum)
{
    const std::tuple<const char*, float, int> table[] = {
        {"sRecon", 0.95f, 7},
        {"sWorker", 0.95f, 6},
        {"sProcessor", 0.65f, 1},
        {"sAcolyte", 0.75f, 5},
        {"sMimic", 0.5f, 4},
        {"sAcv", 0.75f, 5},
        {"sMcv", 0.5f, 4},
        {"sRammingFrigate", 0.4f, 2},
        {"sMultibeamFrigate", 0.4f, 2},
        {"sHiveFrigate", 0.4f, 2},
        {"sDestroyer", 0.25f, 1},
        {"sDreadnought", 0.1f, 1},
        {"sCarrier", 0.2f, 1},
        {"sLeech", 0.4f, 3},
        {"sSentinel", 0.6f, 5},
        {"bInterceptor", 0.4f, 5},
        {"bCloakedFighter", 0.4f, 5},
        {"bAttackBomber", 0.4f, 5},
        {"bMultigunCorvette", 0.4f, 5},
        {"bMissileCorvette", 0.4f, 5},
        {"bHeavyCorvette", 0.4f, 5},
        {"bIonArrayFrigate", 0.3f, 2},
        {"bHeavyCruiser", 0.1f, 1},
    };
    const auto& catalogue = shipCatalogue();
    // This has to stop the test on a mismatch, because the loop indexes the table of 23 rows by
    // catalogue position.
    ASSERT_EQ(catalogue.size(), 23u);
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        const auto& [identifier, weight, maximum] = table[i];
        EXPECT_EQ(std::string(catalogue[i].identifier), identifier) << i;
        EXPECT_EQ(catalogue[i].weight, weight) << identifier;
        EXPECT_EQ(catalogue[i].maximumCount, maximum) << identifier;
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
    // Both count draws are 0.5: sRecon gets 3 + 1 from 3.5, and sWorker gets 3 + 1 from exactly 3.
    EXPECT_EQ(plan.startPositions[0].shipCounts, (std::vector<Integer>{4, 4}));

    // Scored in double, these draws tie sRecon and sAcolyte at 0.75000155; a product
    // rounded to float first would lift sAcolyte above it.
    MapPlan tied = planFor(2);
    test::ScriptedDraws tieDraws{0.0f};
    // Numerators below 2^24 over 2^24 are exact in float, so the draws reach the scoring
    // unrounded. Positions 0 and 3 are sRecon and sAcolyte.
    for (int j = 0; j < 23; ++j)
        tieDraws->push(j == 0 ? 4415066.0f / 16777216.0f : j == 3 ? 5592417.0f / 16777216.0f : 0.0f);
    tieDraws->push(0.0f);
    chooseRandomFleet(tied);
    EXPECT_EQ(tied.startPositions[0].shipTypes, std::vector<std::string>{"sRecon"});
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
        // A set drops duplicates, so equal sizes mean that no type was picked twice.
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
    // Tracks 0 and 49 can be named here, though the random choice below stays within 1 to 48.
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
    // The background takes the first draw over 17 names and the music the second over 48 tracks,
    // both counted from 1: 0.5 * 17 = 8.5 gives 09, and 0.2 * 48 = 9.6 gives 10.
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
    // Four line breaks leave lines two to four empty.
    EXPECT_EQ(suggestedDescription(plan, "March 09, 2002"), "Outpost [4]\r\n\r\n\r\n\r\nMarch 09, 2002");
}

}  // namespace
}  // namespace kestrune
