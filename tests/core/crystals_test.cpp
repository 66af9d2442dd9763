/*
 * Checks crystal placement and the random choice of crystal counts. Plans come from planFor, and a
 * draws object created in the test supplies the random numbers that placement and count choice
 * consume, so it has to exist before the call. Seeded draws serve the checks on shape and range,
 * scripted ones those on exact values.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "generate/crystals.h"
#include "support/group_checks.h"
#include "support/plans.h"
#include "support/scoped_draws.h"

namespace kestrune {
namespace {

using test::isGroup;
using test::planFor;

bool isCenterPoint(const Vec3& p)
{
    return std::fabs(p.x) <= 5000 && std::fabs(p.y) <= 5000 && std::fabs(p.z) <= 5000;
}

TEST(PlaceCrystals, GroupsWhereTheCountAllowsTheRestAtTheCenter)
{
    struct Case {
        Integer players, count;
        std::vector<std::size_t> groupStarts;
        std::size_t centerPoints;
    };
    // Ten crystals for four players make two groups, starting at entries 1 and 5, and leave
    // entries 9 and 10 for the center.
    const Case cases[] = {
        {4, 3, {}, 3}, {4, 4, {1}, 0}, {4, 10, {1, 5}, 2}, {2, 20, {1, 3, 5, 7, 9, 11, 13, 15, 17, 19}, 0},
        {8, 0, {}, 0},
    };
    test::SeededDraws seeded(21u);
    for (const Case& c : cases) {
        MapPlan plan = planFor(c.players);
        plan.numLargeCrystals = c.count;
        plan.numSmallCrystals = c.count;
        placeCrystals(plan);
        for (const OneBased<Vec3>* kind : {&plan.largeCrystals, &plan.smallCrystals}) {
            ASSERT_EQ(kind->size(), std::size_t(c.count));
            for (std::size_t start : c.groupStarts)
                EXPECT_TRUE(isGroup(plan, *kind, start))
                    << c.players << " players, " << c.count << " crystals, entry " << start;
            // The leftovers sit at the end of the list, counted from 1. With no center points the
            // loop starts past the last entry and checks nothing.
            for (std::size_t e = kind->size() - c.centerPoints + 1; e <= kind->size(); ++e)
                EXPECT_TRUE(isCenterPoint(kind->at(e)));
        }
    }
}

TEST(PlaceCrystals, CenterPointsIgnoreTheSpread)
{
    MapPlan plan = planFor(4);
    plan.verticalSpread = 0;
    plan.numLargeCrystals = 1;
    test::ScriptedDraws draws{0.25f, 0.5f, 0.99f};
    placeCrystals(plan);
    // Each draw maps to draw * 10000 - 5000, so 0.25 gives -2500 and 0.99 gives 4900, even on z
    // with no vertical spread.
    EXPECT_EQ(draws->reseeds(), 3);
    EXPECT_EQ(plan.largeCrystals.at(1), (Vec3{-2500, 0, 4900}));
}

TEST(RandomCrystalCounts, ZeroToTwentyWithoutReseed)
{
    const std::tuple<float, float, Integer, Integer> cases[] = {
        {0.0f, test::kJustBelowOne, 0, 20},
        {test::kJustBelowOne, 0.5f, 20, 10},
    };
    for (const auto& [largeDraw, smallDraw, large, small] : cases) {
        MapPlan plan = planFor(2);
        test::ScriptedDraws draws{largeDraw, smallDraw};
        chooseRandomCrystalCounts(plan);
        EXPECT_EQ(plan.numLargeCrystals, large);
        EXPECT_EQ(plan.numSmallCrystals, small);
        EXPECT_EQ(draws->reseeds(), 0);
    }
}

}  // namespace
}  // namespace kestrune
