#include <gtest/gtest.h>

#include <sstream>

#include "plan/placed_objects.h"
#include "support/hand_made_plan.h"

namespace kestrune {
namespace {

// Each placed object of a kind as "set.entry@x,y,z" with "c" for a centre
// pocket and "'" for a gate pair's second end.
std::string walked(const MapPlan& plan, PlacedKind kind)
{
    std::ostringstream text;
    forEachPlaced(plan, kind, [&](const PlacedObject& object) {
        EXPECT_EQ(object.kind, kind);
        text << object.set << '.' << object.entry << (object.center ? "c" : "") << (object.secondEnd ? "'" : "") << '@'
             << object.position.x << ',' << object.position.y << ',' << object.position.z << ' ';
    });
    return text.str();
}

TEST(PlacedObjects, EveryKindIsWalkedInTheWritersOrder)
{
    const MapPlan plan = test::handMadePlan("/maps");
    const std::pair<PlacedKind, std::string> cases[] = {
        {PlacedKind::AsteroidPocket, "1.1@1000.5,-2000.25,300 1.2@-1000.5,2000.25,300 2.1c@0,0,0 "},
        {PlacedKind::DustPocket, "1.1@5,6,7 1.2@-5,-6,7 "},
        {PlacedKind::LargeCrystal, "0.1@10,20,30 "},
        {PlacedKind::SmallCrystal, "0.1@-10,-20,-30 "},
        {PlacedKind::GateEnd, "0.1@1,2,3 0.1'@4,5,6 1.1@7,8,9 1.1'@10,11,12 2.1@13,14,15 2.1'@16,17,18 "},
        {PlacedKind::StartPatch, "0.0@93000,0,0 0.1@-93000,-0.375,0 "},
    };
    for (const auto& [kind, expected] : cases)
        EXPECT_EQ(walked(plan, kind), expected) << static_cast<int>(kind);
}

TEST(PlacedObjects, OnlyWhatTheCountsPlaceIsWalked)
{
    MapPlan plan = test::handMadePlan("/maps");
    // A kind without pockets has none, whatever its lists hold; a count
    // never reaches past its list, and a negative one places nothing.
    plan.numDustPockets = 0;
    plan.numAsteroidPocketSets = 1;
    plan.numLargeCrystals = 5;
    plan.numSmallCrystals = -1;
    plan.numLargeGatePairs = 0;
    plan.numMediumGatePairs = 0;
    plan.startPatchRocks.at(1) = 0;
    plan.startPatchRocks.at(3) = 0;
    EXPECT_EQ(walked(plan, PlacedKind::DustPocket), "");
    // With one set, set 1 is the centre set of a kind with centre pockets.
    EXPECT_EQ(walked(plan, PlacedKind::AsteroidPocket), "1.1c@1000.5,-2000.25,300 1.2c@-1000.5,2000.25,300 ");
    EXPECT_EQ(walked(plan, PlacedKind::LargeCrystal), "0.1@10,20,30 ");
    EXPECT_EQ(walked(plan, PlacedKind::SmallCrystal), "");
    EXPECT_EQ(walked(plan, PlacedKind::GateEnd), "2.1@13,14,15 2.1'@16,17,18 ");
    EXPECT_EQ(walked(plan, PlacedKind::StartPatch), "");

    plan.numCenterAsteroidPockets = 0;
    EXPECT_EQ(walked(plan, PlacedKind::AsteroidPocket), "1.1@1000.5,-2000.25,300 1.2@-1000.5,2000.25,300 ");
}

}  // namespace
}  // namespace kestrune
