/*
 * Checks where points are placed on the map and how a point is copied for the other players.
 * copyForPlayers turns a point around the centre by the plan's angle step and keeps its height,
 * with polarAngle giving the starting angle, and drawMapPoint draws points until one lies inside
 * the disc. Scripted draws fix the exact result of a redraw, and seeded ones try the limits over
 * many points.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "plan/placement.h"
#include "support/plans.h"
#include "support/scoped_draws.h"

namespace kestrune {
namespace {

using test::planFor;

double horizontal(const Vec3& p)
{
    return std::hypot(double(p.x), double(p.y));
}

TEST(CopyForPlayers, KeepsDistanceAndHeightAndTurnsByTheConvertedStep)
{
    const MapPlan plan = planFor(2);
    const Vec3 point{30000, 0, 1234};
    // Only the copies are returned, without the point itself, so two players give one.
    const auto copies = copyForPlayers(plan, point, 30000);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].z, 1234.0f);
    EXPECT_NEAR(horizontal(copies[0]), 30000, 0.01);
    // 180 degrees converted with 22/7 lies a little past the exact mirror point.
    EXPECT_EQ(copies[0].x, static_cast<float>(30000 * std::cos(180 * double(kPiApprox) / 180)));
    // 22/7 is about 0.00126 more than pi, so the copy passes the x axis by about 30000 * 0.00126 =
    // 38, which lies between the two bounds.
    EXPECT_LT(copies[0].y, 0.0f);
    EXPECT_GT(copies[0].y, -50.0f);
}

TEST(CopyForPlayers, AccumulatesTheSingleAngleWithSevenPlayers)
{
    const MapPlan plan = planFor(7);
    const Vec3 point{12000, 5000, -80};
    const float r = static_cast<float>(horizontal(point));
    const auto copies = copyForPlayers(plan, point, r);
    ASSERT_EQ(copies.size(), 6u);
    // The angle is kept as a Single and rounded after each step. Multiplying the step by the
    // copy's number instead could differ in the last bits, and the comparisons below are exact.
    float angle = static_cast<float>(std::atan(5000.0 / 12000.0) * 180.0 / kPiApprox);
    for (const Vec3& copy : copies) {
        angle = angle + plan.playerAngleStep;
        EXPECT_EQ(copy.x, static_cast<float>(r * std::cos(angle * double(kPiApprox) / 180)));
        EXPECT_EQ(copy.y, static_cast<float>(r * std::sin(angle * double(kPiApprox) / 180)));
        EXPECT_EQ(copy.z, -80.0f);
    }
}

TEST(CopyForPlayers, PointsOnTheYAxisHaveAnAngle)
{
    // With x = 0 there is no quotient y / x to take the arc tangent of, so the axis has fixed
    // angles, and the centre has 0.
    EXPECT_EQ(polarAngle({0, 500, 0}, kPiApprox), 90.0f);
    EXPECT_EQ(polarAngle({0, -500, 0}, kPiApprox), 270.0f);
    EXPECT_EQ(polarAngle({0, 0, 9}, kPiApprox), 0.0f);
    EXPECT_GT(polarAngle({-100, 0, 0}, kPiApprox), 179.9f);

    const MapPlan plan = planFor(4);
    const auto copies = copyForPlayers(plan, {0, 500, 3}, 500);
    ASSERT_EQ(copies.size(), 3u);
    // 90 + 90 degrees: on the negative x side.
    EXPECT_LT(copies[0].x, -499.0f);
    for (const Vec3& copy : copies) {
        EXPECT_TRUE(std::isfinite(copy.x) && std::isfinite(copy.y));
        EXPECT_NEAR(horizontal(copy), 500, 0.01);
    }
}

TEST(DrawMapPoint, RedrawsAllThreeCoordinatesOutsideTheDisc)
{
    MapPlan plan = planFor(2, 100000);
    test::ScriptedDraws draws;
    // The corner of the square lies outside the disc; the centre is taken.
    for (float draw : {0.999f, 0.999f, 0.3f, 0.5f, 0.5f, 0.75f})
        draws->push(draw);
    const DrawnPoint drawn = drawMapPoint(plan);
    // Two rounds of three draws, with one reseed for each. In the first round 0.999 gives x = y =
    // 0.998 * 96000 = 95808, at a distance of about 135000, so its 0.3 is dropped along with them.
    EXPECT_EQ(draws->reseeds(), 6);
    EXPECT_EQ(drawn.point.x, 0.0f);
    EXPECT_EQ(drawn.point.y, 0.0f);
    EXPECT_FLOAT_EQ(drawn.point.z, 0.5f * 0.96f * 30000);
    EXPECT_EQ(drawn.r, 0.0f);
}

TEST(DrawMapPoint, TheDiscIsOpenAtTheFullMapSize)
{
    // (62500, 78062.477) lies at r = 100000 exactly as a Single and is drawn again;
    // (62500, 78062.461) lies just inside; (69000, 69000) lies beyond 0.96 times the size.
    struct Case {
        float margin;
        std::vector<float> script;
        Vec3 point;
    };
    // With margin 1, 0.8125 gives 0.625 * 100000 = 62500. With 0.96, 0.859375 gives 0.71875 *
    // 96000 = 69000, and the distance of about 97581 is still below 100000: the margin limits each
    // coordinate, the disc the distance.
    const Case cases[] = {
        {1, {0.8125f, 0.8903123736f, 0.5f, 0.8125f, 0.8903123140f, 0.5f}, {62500, 78062.461f, 0}},
        {0.96f, {0.859375f, 0.859375f, 0.5f}, {69000, 69000, 0}},
    };
    for (const Case& c : cases) {
        MapPlan plan = planFor(2, 100000);
        plan.edgeMargin = c.margin;
        test::ScriptedDraws draws;
        for (float draw : c.script)
            draws->push(draw);
        const DrawnPoint drawn = drawMapPoint(plan);
        EXPECT_EQ(drawn.point, c.point) << c.margin;
        EXPECT_LT(drawn.r, 100000.0f);
        EXPECT_EQ(draws->remaining(), 0u);
    }
}

TEST(DrawMapPoint, StaysInsideTheDiscSquareAndHeight)
{
    MapPlan plan = planFor(3, 60000);
    plan.verticalSpread = 0.25f;
    test::SeededDraws seeded(99u);
    for (int i = 0; i < 20000; ++i) {
        const DrawnPoint drawn = drawMapPoint(plan);
        ASSERT_LT(drawn.r, plan.universeSizeX);
        ASSERT_LE(std::fabs(drawn.point.x), 0.96f * 60000);
        ASSERT_LE(std::fabs(drawn.point.y), 0.96f * 60000);
        // The height limit is 0.96 * 0.25 * 30000 = 7200, with a little slack for rounding in
        // Single.
        ASSERT_LE(std::fabs(drawn.point.z), 0.96f * 0.25f * 30000 + 0.01f);
    }
}

}  // namespace
}  // namespace kestrune
