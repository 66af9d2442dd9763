/*
 * Tests the rules behind the wizard's steps: which values a limit accepts, how pocket counts
 * follow from the split of the resources, and the state in which center pockets begin. The
 * resource test needs a plan taken through both resets and given a size first; the other two work
 * on a limit or a bare plan.
 */
#include <gtest/gtest.h>

#include "generate/automatic_resources.h"
#include "generate/steps.h"
#include "plan/limits.h"
#include "support/scoped_draws.h"

namespace kestrune {
namespace {

TEST(Limits, HoldTheirEndsAndStepsOnly)
{
    struct Case {
        Limit limit;
        long long value;
        bool held;
    };
    // 1500 lies between the ends of the pocket radius but on no step, and 21000 lies past the
    // upper end. 0 is refused there, yet held for spread and music, whose ranges include it.
    const Case cases[] = {
        {kPocketRadiusLimit, 1000, true},   {kPocketRadiusLimit, 20000, true}, {kPocketRadiusLimit, 1500, false},
        {kPocketRadiusLimit, 21000, false}, {kPocketRadiusLimit, 0, false},    {kMapSizeXLimit, 49999, false},
        {kMapSizeXLimit, 200000, true},     {kSpreadPercentLimit, 0, true},    {kSpreadPercentLimit, 101, false},
        {kPlayersLimit, 1, false},          {kPlayersLimit, 8, true},          {kMusicLimit, 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.limit.holds(c.value), c.held) << c.limit.min << ".." << c.limit.max << " " << c.value;
    EXPECT_EQ(digitCount(kWeightLimit.max), 2);
    EXPECT_EQ(digitCount(kTotalRUsLimit.max), 7);
}

TEST(AutomaticResourcesStep, AKindWithoutAShareGetsNoPockets)
{
    struct Case {
        int asteroidPercent;
        Integer asteroidPockets;
        Integer dustPockets;
    };
    // Each case asks for 5 asteroid and 7 dust pockets. At 0 percent the asteroids have nothing to
    // share out and get none, at 100 percent the same happens to the dust; a share of 1 percent is
    // enough to keep the full count.
    const Case cases[] = {{0, 0, 7}, {100, 5, 0}, {1, 5, 7}, {99, 5, 7}};
    for (const Case& c : cases) {
        test::SeededDraws draws{std::uint64_t{17}};
        MapPlan plan;
        resetForStartUp(plan, "/maps");
        startNewMap(plan, "Steps", 2);
        resetForWizard(plan);
        setMapSize(plan, 135000, 30000, 100);
        setAutomaticResources(plan, {1000000, c.asteroidPercent, 5, 7, kMixedPockets, kMixedPockets});
        EXPECT_EQ(plan.numAsteroidPockets, c.asteroidPockets) << c.asteroidPercent;
        EXPECT_EQ(plan.numDustPockets, c.dustPockets) << c.asteroidPercent;
    }
}

TEST(CenterPockets, StartEmptyWithARadiusOf1000)
{
    MapPlan plan;
    plan.centerAsteroidMix = {1, 2, 3, 4, 5};
    plan.centerDustClouds = 9;
    plan.centerAsteroidRadius = 7000;
    resetCenterPockets(plan);
    EXPECT_EQ(plan.centerAsteroidMix, (AsteroidMix{}));
    EXPECT_EQ(plan.centerDustMix, (DustMix{}));
    EXPECT_EQ(plan.centerAsteroidRocks, 0);
    EXPECT_EQ(plan.centerDustClouds, 0);
    // The radius returns to 1000 and not to 0, which kPocketRadiusLimit would not hold.
    EXPECT_EQ(plan.centerAsteroidRadius, 1000.0f);
    EXPECT_EQ(plan.centerDustRadius, 1000.0f);
}

}  // namespace
}  // namespace kestrune
