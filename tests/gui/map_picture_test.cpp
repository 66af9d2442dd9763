#include <cmath>
#include <filesystem>
#include <functional>

#include <QAction>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSlider>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

#include "app/frm_map_preview.h"
#include "app/map_picture_view.h"
#include "app/save_dialogs.h"
#include "gui_fixture.h"
#include "picture/map_picture.h"
#include "picture/picture_tiles.h"
#include "picture_difference.h"
#include "support/plans.h"

namespace kestrune::test {
namespace {

// On an 800 pixel picture of this 100000 m map the top view's centre is at
// (400, 400) and 10000 m are 39.2 pixels: (800 / 2 - 8) / 100000 per metre.
MapPlan smallPlan()
{
    MapPlan plan = planFor(2, 100000, "Picture");
    plan.startPositions[0] = {90000, 0, 0, {"sRecon"}, {3}, 180};
    plan.startPositions[1] = {-90000, 0, 0, {"sRecon"}, {3}, 360};
    plan.numStartShipTypes = 1;
    plan.numAsteroidPockets = 2;
    plan.numAsteroidPocketSets = 1;
    plan.asteroidSetGroups.append(1);
    AsteroidPocket asteroids;
    asteroids.positions.append({50000, 0, 0});
    asteroids.positions.append({-50000, 0, 0});
    asteroids.radius = 8000;
    asteroids.rocks = 10;
    asteroids.mix = {0, 1, 0, 0, 0};
    plan.asteroidPockets.append(asteroids);
    plan.numDustPockets = 1;
    plan.numDustPocketSets = 1;
    plan.numCenterDustPockets = 1;
    plan.dustSetGroups.append(1);
    DustPocket dust;
    dust.positions.append({0, -40000, 0});
    dust.radius = 6000;
    plan.dustPockets.append(dust);
    plan.numLargeCrystals = 1;
    plan.largeCrystals.append({0, 30000, 0});
    plan.numLargeGatePairs = 1;
    plan.largeGates.append({{0, 60000, 0}, {-60000, 0, 0}});
    return plan;
}

// A pocket at the map's edge reaches past the disc: the whole map is drawn
// with room for it, not cut flat at the picture's edge.
TEST(MapPicture, APocketAtTheEdgeIsDrawnWhole)
{
    MapPlan plan = smallPlan();
    plan.asteroidPockets.at(1).positions.at(1) = {100000, 0, 0};
    plan.asteroidPockets.at(1).positions.at(2) = {0, -100000, 0};
    const MapPicture picture(plan, 800);
    const QImage image = picture.draw();
    const QRectF top = picture.topViewRect();
    for (const QPointF far : {picture.topView(108000, 0), picture.topView(0, -108000)}) {
        EXPECT_TRUE(top.contains(far)) << far.x() << "," << far.y();
    }
    // Just inside the pocket's far rim it is still the pocket's colour.
    EXPECT_NE(image.pixelColor(picture.topView(107000, 0).toPoint()), MapPicture::background());
    EXPECT_NE(image.pixelColor(picture.topView(0, -107000).toPoint()), MapPicture::background());
    // The disc, no longer the view's edge, is still a circle about the centre.
    EXPECT_LT(picture.topView(100000, 0).x(), top.right() - 8);
}

// The legend has a key for each slipgate size in its own colour, and the
// side view says what the shades of height mean.
TEST(MapPicture, TheLegendKeysEachGateSize)
{
    const MapPlan plan = smallPlan();
    const MapPicture picture(plan, 400);
    const QImage image = picture.draw();
    const QRect legend = picture.legendRect().toRect();
    for (const QColor gate : {QColor(240, 80, 200), QColor(190, 120, 255), QColor(150, 200, 255)}) {
        bool keyed = false;
        for (int y = legend.top(); y <= legend.bottom() && !keyed; ++y)
            for (int x = legend.left(); x <= legend.right() && !keyed; ++x)
                keyed = image.pixelColor(x, y) == gate;
        EXPECT_TRUE(keyed) << gate.name().toStdString();
    }
}

TEST(MapPicture, ObjectsStandWhereTheirCoordinatesSayAtScale)
{
    const MapPlan plan = smallPlan();
    const struct {
        MapView view;
        QPoint pixel;
        QColor colour;
        bool same;
    } cases[] = {
        // x to the right, y up.
        {{}, {596, 400}, MapPicture::asteroidColour(), true},
        {{}, {204, 400}, MapPicture::asteroidColour(), true},
        {{}, {400, 557}, MapPicture::dustColour(), true},
        {{}, {400, 243}, MapPicture::dustColour(), false},
        // 8000 m across is 31 pixels.
        {{}, {596, 372}, MapPicture::asteroidColour(), true},
        {{}, {596, 366}, MapPicture::asteroidColour(), false},
        // Twice as close, about the pocket: it fills the middle, twice as large.
        {{2, 50000, 0}, {400, 400}, MapPicture::asteroidColour(), true},
        {{2, 50000, 0}, {400, 345}, MapPicture::asteroidColour(), true},
        {{2, 50000, 0}, {400, 330}, MapPicture::asteroidColour(), false},
        // The legend lies below the map: the top view's corner stays empty.
        {{}, {30, 30}, MapPicture::background(), true},
    };
    for (const auto& [view, pixel, colour, same] : cases) {
        const QImage image = MapPicture(plan, 800, view).draw();
        EXPECT_EQ(image.pixelColor(pixel) == colour, same) << pixel.x() << "," << pixel.y() << " at zoom " << view.zoom;
    }
    const MapPicture picture(plan, 800);
    // The top view, the side view (a fifth) and seven legend lines of 14 pixels.
    ASSERT_EQ(picture.draw().size(), QSize(800, 800 + 160 + 7 * 14 + 12));
    // A start's heading of 180 degrees points left, to the centre.
    const QImage image = picture.draw();
    const QColor start(255, 200, 0);
    EXPECT_EQ(image.pixelColor(753 - 20, 400), start);
    EXPECT_NE(image.pixelColor(753 + 20, 400), start);
    image.save(QStringLiteral(KESTRUNE_SCREENSHOT_DIR "/map_picture_small.png"));
}

// Close up the map's disc ends at its rim: inside the disc's colour, beyond
// it the background, and between them a smoothed rim, also where the whole
// view lies inside the disc.
TEST(MapPicture, CloseUpTheDiscEndsAtItsRim)
{
    const MapPlan plan = smallPlan();
    const QColor disc(18, 24, 48);
    // Towards the lower left, where this map has nothing but the disc.
    const double across = -100000 / std::sqrt(2.0);
    for (const double zoom : {16.0, 64.0}) {
        const MapPicture atRim(plan, 800, {zoom, across, across});
        const QImage image = atRim.draw();
        const QPoint rim = atRim.topView(static_cast<Single>(across), static_cast<Single>(across)).toPoint();
        // Up and to the right is towards the map's centre.
        EXPECT_EQ(image.pixelColor(rim + QPoint(20, -20)), disc) << zoom;
        EXPECT_EQ(image.pixelColor(rim + QPoint(-20, 20)), MapPicture::background()) << zoom;
        int lit = 0;
        for (int k = -3; k <= 3; ++k) {
            const QColor pixel = image.pixelColor(rim + QPoint(k, -k));
            lit += pixel != disc && pixel != MapPicture::background() ? 1 : 0;
        }
        EXPECT_GE(lit, 1) << "the rim at zoom " << zoom;
        const QImage inside = MapPicture(plan, 800, {zoom, across * 0.9, across * 0.9}).draw();
        for (const QPoint corner : {QPoint(0, 0), QPoint(799, 0), QPoint(0, 799), QPoint(799, 799)})
            EXPECT_EQ(inside.pixelColor(corner), disc) << zoom << " at " << corner.x() << "," << corner.y();
    }
}

// Off the middle in both axes, and by parts of a pixel either way, a pocket
// is drawn about the pixel where the picture puts its centre: its smoothed
// disc weighs the same on both sides of it across and down.
TEST(MapPicture, APocketIsDrawnAboutItsCentreInAViewOffTheMiddle)
{
    const MapPlan plan = smallPlan();
    // 10000 m are 78.4 pixels at zoom 2: the pocket's radius is 62.7 pixels.
    const double pixel = 1 / MapPicture(plan, 800, {2, 0, 0}).scale();
    const MapView views[] = {{2, 30000 + 0.02 * pixel, 20000 + 0.98 * pixel},
                             {2, 70000 - 0.98 * pixel, -25000 - 0.02 * pixel},
                             {2, 50000 + 0.5 * pixel, 0.5 * pixel}};
    for (const MapView& view : views) {
        const MapPicture picture(plan, 800, view);
        const QImage image = picture.draw();
        const QPointF center = picture.topView(50000, 0);
        const double reach = 8000 / pixel + 3;
        // How much of a pixel the pocket covers, from its red over the disc's.
        const auto covered = [&](int x, int y) { return (qRed(image.pixel(x, y)) - 18) / (205.0 - 18); };
        // A row two pixels down, clear of the faint outline through the centres.
        const int row = static_cast<int>(center.y()) + 2;
        double across = 0;
        double acrossWeight = 0;
        double down = 0;
        double downWeight = 0;
        for (int k = static_cast<int>(-reach); k <= static_cast<int>(reach); ++k) {
            const int x = static_cast<int>(std::floor(center.x())) + k;
            const int y = static_cast<int>(std::floor(center.y())) + k;
            across += (x + 0.5) * covered(x, row);
            acrossWeight += covered(x, row);
            down += (y + 0.5) * covered(static_cast<int>(center.x()), y);
            downWeight += covered(static_cast<int>(center.x()), y);
        }
        EXPECT_NEAR(across / acrossWeight, center.x(), 0.25) << view.centerX << "," << view.centerY;
        EXPECT_NEAR(down / downWeight, center.y(), 0.25) << view.centerX << "," << view.centerY;
    }
}

TEST(MapPicture, TheObjectUnderAPointAndItsTooltip)
{
    const MapPlan plan = smallPlan();
    using Kind = MapObject::Kind;
    const struct {
        MapView view;
        QPointF pixel;
        MapObject object;
    } cases[] = {
        {{}, {596, 400}, {Kind::AsteroidPocket, 1, 1}},
        {{}, {215, 410}, {Kind::AsteroidPocket, 1, 2}},
        {{}, {400, 557}, {Kind::DustPocket, 1, 1}},
        {{}, {400, 165}, {Kind::GateEnd, 0, 1}},
        {{}, {165, 400}, {Kind::GateEnd, 0, 1}},
        {{}, {400, 283}, {Kind::LargeCrystal, 0, 1}},
        {{}, {753, 400}, {Kind::Start, 0, 0}},
        {{}, {47, 400}, {Kind::Start, 0, 1}},
        // A marker's reach ends two pixels beyond its disc.
        {{}, {763, 400}, {Kind::Start, 0, 0}},
        {{}, {766, 400}, {}},
        {{}, {300, 250}, {}},
        {{}, {400, 900}, {}},
        // Zoomed in about the pocket, the point that held it is empty space.
        {{2, 50000, 0}, {400, 400}, {Kind::AsteroidPocket, 1, 1}},
        {{2, 50000, 0}, {596, 400}, {}},
    };
    for (const auto& [view, pixel, object] : cases)
        EXPECT_EQ(MapPicture(plan, 800, view).objectAt(pixel), object)
            << pixel.x() << "," << pixel.y() << " at zoom " << view.zoom;

    const MapPicture picture(plan, 800);
    EXPECT_EQ(picture.describe({Kind::AsteroidPocket, 1, 2}),
              QStringLiteral("Asteroid pocket, set 1\n10 rocks, radius 8 km\nmix 0:1:0:0:0\n1600 RUs"));
    EXPECT_EQ(picture.describe({Kind::DustPocket, 1, 1}),
              QStringLiteral("Dust pocket, set 1 (centre)\n0 clouds, radius 6 km\nmix 0:0:0:0\n0 RUs"));
    EXPECT_EQ(picture.describe({Kind::GateEnd, 0, 1}), QStringLiteral("Large slipgate pair 1\nlength 84.85 km"));
    EXPECT_EQ(picture.describe({Kind::Start, 0, 1}), QStringLiteral("Player 2\nheading 360°\nfleet: 3 sRecon"));
    EXPECT_EQ(picture.describe({Kind::LargeCrystal, 0, 1}), QStringLiteral("Large crystal"));
    EXPECT_EQ(MapPicture(plan, 1000).scaleBarMetres(), 20000);
    EXPECT_EQ(MapPicture(plan, 1000, {8, 0, 0}).scaleBarMetres(), 5000);
}

TEST(MapPicture, AnAsteroidPocketInReachWinsOverANearerDustPocket)
{
    MapPlan plan = smallPlan();
    // The dust pocket at x 619.5, the asteroid pocket's centre at 596, its reach 31.4 pixels.
    plan.dustPockets.at(1).positions.at(1) = {56000, 0, 0};
    const MapPicture picture(plan, 800);
    EXPECT_EQ(picture.objectAt({615, 400}), (MapObject{MapObject::Kind::AsteroidPocket, 1, 1}));
    EXPECT_EQ(picture.objectAt({640, 400}), (MapObject{MapObject::Kind::DustPocket, 1, 1}));
}

// On a screen at 200 % a picture twice as wide shows the map at the same
// size, and the marks drawn over it keep their size too: a large crystal's
// diamond is 14 pixels across at 100 %, its fill 12 or 13 of them, a large
// gate end's radius is 5, and each mark's reach doubles with it.
TEST(MapPicture, OnAScaledScreenTheMarksAndTheirReachKeepTheirSize)
{
    const MapPlan plan = smallPlan();
    using Kind = MapObject::Kind;
    // At 100 %: a point `inside` pixels below or right of a mark is within
    // its reach, one `outside` is not.
    const struct {
        QPointF mark;
        QPointF away;
        double inside;
        double outside;
        MapObject object;
    } cases[] = {
        {{0, 60000}, {0, 1}, 7, 9, {Kind::GateEnd, 0, 1}},
        {{0, 30000}, {0, 1}, 8, 10, {Kind::LargeCrystal, 0, 1}},
        {{plan.startPositions[0].x, plan.startPositions[0].y}, {1, 0}, 10, 13, {Kind::Start, 0, 0}},
    };
    // How wide each mark is drawn at 100 %, at least and at most, in pixels of
    // one colour: the crystal's fill across its middle row, the large gate
    // end's from its centre upwards, away from its line, that line across a
    // row at 45 degrees (3 pixels wide), the scale bar's line, 2 pixels
    // thick, 12 above the top view's bottom, and a start marker's heading, 2
    // pixels thick. At 200 % each is twice as wide.
    struct Measure {
        const char* what;
        int least;
        int most;
        int wide[2];
    };
    Measure measures[] = {{"crystal", 12, 13, {}},
                          {"gate end", 3, 5, {}},
                          {"gate line", 3, 5, {}},
                          {"scale bar", 2, 2, {}},
                          {"start's heading", 2, 2, {}}};
    for (const double ratio : {1.0, 2.0}) {
        const MapPicture picture(plan, static_cast<int>(800 * ratio), {}, ratio);
        for (const auto& [mark, away, inside, outside, object] : cases) {
            const QPointF at = picture.topView(static_cast<Single>(mark.x()), static_cast<Single>(mark.y()));
            EXPECT_EQ(picture.objectAt(at + away * inside * ratio), object) << mark.y() << " at " << ratio;
            EXPECT_EQ(picture.objectAt(at + away * outside * ratio), MapObject{}) << mark.y() << " at " << ratio;
        }
        const QImage image = picture.draw();
        // The pixels of the start's colour from `start` on, one `step` at a time.
        const auto run = [&](QPoint start, QPoint step) {
            int pixels = 0;
            for (QPoint at = start + step; image.pixelColor(at) == image.pixelColor(start); at += step)
                ++pixels;
            return pixels;
        };
        const auto across = [&](QPoint centre, QPoint step) { return 1 + run(centre, -step) + run(centre, step); };
        const auto pixel = [&](Single x, Single y) { return picture.topView(x, y).toPoint(); };
        const int k = ratio > 1 ? 1 : 0;
        measures[0].wide[k] = across(pixel(0, 30000), {1, 0});
        measures[1].wide[k] = run(pixel(0, 60000), {0, -1});
        measures[2].wide[k] = across(pixel(-30000, 30000), {1, 0});
        measures[3].wide[k] = across((QPointF(22, 800 - 12) * ratio).toPoint(), {0, 1});
        // The first start's heading points west, out of its disc.
        measures[4].wide[k] = across(pixel(90000, 0) - QPoint(static_cast<int>(15 * ratio), 0), {0, 1});
    }
    for (const auto& [what, least, most, wide] : measures) {
        EXPECT_GE(wide[0], least) << what;
        EXPECT_LE(wide[0], most) << what;
        EXPECT_GE(wide[1], 2 * wide[0] - 1) << what << " at 200 %";
        EXPECT_LE(wide[1], 2 * wide[0] + 2) << what << " at 200 %";
    }
}

TEST(MapPicture, ALargeGateEndInReachWinsOverANearerSmallerOne)
{
    MapPlan plan = smallPlan();
    // The large end at y 164.8 reaches 8 pixels; the medium end at 176.6 reaches 7.
    plan.numMediumGatePairs = 1;
    plan.mediumGates.append({{0, 57000, 0}, {60000, 0, 0}});
    const MapPicture picture(plan, 800);
    EXPECT_EQ(picture.objectAt({400, 171}), (MapObject{MapObject::Kind::GateEnd, 0, 1}));
    EXPECT_EQ(picture.objectAt({400, 180}), (MapObject{MapObject::Kind::GateEnd, 1, 1}));
}

TEST(MapPicture, TheSideViewDrawsAsteroidsOverDustAndCrystalsOverBoth)
{
    MapPlan plan = smallPlan();
    // Seen from the side, the dust pocket and a crystal stand where the first asteroid pocket does.
    plan.dustPockets.at(1).positions.at(1) = {50000, 20000, 0};
    const MapPicture picture(plan, 800);
    const QRectF side = picture.sideViewRect();
    const QPoint dot(static_cast<int>(picture.topView(50000, 0).x()), static_cast<int>(side.center().y()));
    EXPECT_EQ(picture.draw().pixelColor(dot), MapPicture::asteroidColour());
    plan.largeCrystals.at(1) = {50000, -20000, 0};
    EXPECT_EQ(MapPicture(plan, 800).draw().pixelColor(dot), QColor(120, 255, 140));
}

TEST(MapPicture, TheSideViewShowsEachGateSizeInItsColour)
{
    MapPlan plan = smallPlan();
    plan.numMediumGatePairs = 1;
    plan.mediumGates.append({{25000, 0, 0}, {75000, 0, 0}});
    plan.numSmallGatePairs = 1;
    plan.smallGates.append({{-25000, 0, 0}, {-75000, 0, 0}});
    const MapPicture picture(plan, 800);
    const QImage image = picture.draw();
    const int middle = static_cast<int>(picture.sideViewRect().center().y());
    const struct {
        Single x;
        QColor colour;
    } ends[] = {{-60000, QColor(240, 80, 200)}, {75000, QColor(190, 120, 255)}, {-75000, QColor(150, 200, 255)}};
    for (const auto& end : ends)
        EXPECT_EQ(image.pixelColor(static_cast<int>(picture.topView(end.x, 0).x()), middle), end.colour) << end.x;
}

TEST(MapPicture, HeightIsShadedAndAnEmptyPlanDraws)
{
    MapPlan plan = smallPlan();
    plan.asteroidPockets.at(1).positions.at(1).z = 20000;
    plan.asteroidPockets.at(1).positions.at(2).z = -20000;
    const QImage image = MapPicture(plan, 800).draw();
    EXPECT_GT(image.pixelColor(596, 400).lightness(), MapPicture::asteroidColour().lightness());
    EXPECT_LT(image.pixelColor(204, 400).lightness(), MapPicture::asteroidColour().lightness());

    MapPlan empty;
    const QImage blank = MapPicture(empty, 300).draw();
    EXPECT_EQ(blank.width(), 300);
    EXPECT_EQ(blank.pixelColor(299, 1), MapPicture::background());
}

// On a screen at 200 % the picture has twice the device pixels, and its
// legend's 12-pixel lines become 24 so that the text reads as large as on a
// plain screen, its key dots too; the map itself keeps the scale of any
// picture that wide.
TEST(MapPicture, OnAScaledScreenTheTextKeepsItsSize)
{
    const MapPlan plan = smallPlan();
    const MapPicture plain(plan, 440);
    const MapPicture scaled(plan, 880, {}, 2);
    EXPECT_EQ(plain.legendRect().height(), 7 * 12 + 12);
    EXPECT_EQ(scaled.legendRect().height(), 2 * plain.legendRect().height());
    EXPECT_EQ(scaled.scale(), MapPicture(plan, 880).scale());
    EXPECT_EQ(scaled.topView(50000, 0), MapPicture(plan, 880).topView(50000, 0));
    const QImage plainImage = plain.draw();
    const QImage scaledImage = scaled.draw();
    // The start key's dot, 8 pixels across, is the legend's only yellow: its
    // widest row of whole yellow pixels, the smoothed rim left out.
    const auto widestDot = [](const MapPicture& picture, const QImage& image) {
        const QRect legend = picture.legendRect().toRect();
        int widest = 0;
        for (int y = legend.top(); y <= legend.bottom(); ++y) {
            int run = 0;
            for (int x = legend.left(); x <= legend.right(); ++x) {
                run = image.pixelColor(x, y) == QColor(255, 200, 0) ? run + 1 : 0;
                widest = std::max(widest, run);
            }
        }
        return widest;
    };
    const int plainDot = widestDot(plain, plainImage);
    const int scaledDot = widestDot(scaled, scaledImage);
    EXPECT_GE(plainDot, 6);
    EXPECT_LE(plainDot, 8);
    EXPECT_GE(scaledDot, 2 * plainDot - 1);
    EXPECT_LE(scaledDot, 2 * plainDot + 2);
    // The first summary line, the map's name, starts 10 pixels in and is
    // twice as wide at 200 %: its first and last lit columns, from the
    // legend's top to just below the line's baseline.
    const auto nameColumns = [](const MapPicture& picture, const QImage& image, double ratio) {
        const QRect legend = picture.legendRect().toRect();
        const double line = (legend.height() - 12 * ratio) / 7;
        int first = legend.width();
        int last = -1;
        for (int y = legend.top(); y < legend.top() + line + 2 * ratio; ++y)
            for (int x = 0; x < legend.width() / 2; ++x)
                if (image.pixelColor(x, y).lightness() > 100) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        return std::pair{first, last};
    };
    const auto [plainFirst, plainLast] = nameColumns(plain, plainImage, 1);
    const auto [scaledFirst, scaledLast] = nameColumns(scaled, scaledImage, 2);
    EXPECT_GE(plainFirst, 10);
    EXPECT_LE(plainFirst, 12);
    EXPECT_GE(scaledFirst, 2 * plainFirst - 2);
    EXPECT_LE(scaledFirst, 2 * plainFirst + 2);
    const double wider = double(scaledLast - scaledFirst) / (plainLast - plainFirst);
    EXPECT_GT(wider, 1.85) << plainFirst << ".." << plainLast << " against " << scaledFirst << ".." << scaledLast;
    EXPECT_LT(wider, 2.15) << plainFirst << ".." << plainLast << " against " << scaledFirst << ".." << scaledLast;
}

// The pixel's map point, read back in both axes and both directions, about
// the middle and about a view moved off it: 10000 m are 39.2 pixels at zoom
// 1 and 78.4 pixels at zoom 2.
TEST(MapPicture, TheMapPointUnderAPixelInBothAxesAndDirections)
{
    const MapPlan plan = smallPlan();
    const struct {
        MapView view;
        QPointF pixel;
        QPointF point;
    } cases[] = {
        {{}, {400, 400}, {0, 0}},
        {{}, {596, 204}, {50000, 50000}},
        {{}, {204, 596}, {-50000, -50000}},
        {{}, {439.2, 321.6}, {10000, 20000}},
        {{}, {321.6, 439.2}, {-20000, -10000}},
        {{2, -30000, 20000}, {400, 400}, {-30000, 20000}},
        {{2, -30000, 20000}, {478.4, 400}, {-20000, 20000}},
        {{2, -30000, 20000}, {321.6, 400}, {-40000, 20000}},
        {{2, -30000, 20000}, {400, 478.4}, {-30000, 10000}},
        {{2, -30000, 20000}, {400, 321.6}, {-30000, 30000}},
    };
    for (const auto& [view, pixel, point] : cases) {
        const MapPicture picture(plan, 800, view);
        const QPointF found = picture.mapPoint(pixel);
        EXPECT_NEAR(found.x(), point.x(), 1) << pixel.x() << "," << pixel.y() << " at zoom " << view.zoom;
        EXPECT_NEAR(found.y(), point.y(), 1) << pixel.x() << "," << pixel.y() << " at zoom " << view.zoom;
        const QPointF back = picture.topView(static_cast<Single>(point.x()), static_cast<Single>(point.y()));
        EXPECT_NEAR(back.x(), pixel.x(), 0.01);
        EXPECT_NEAR(back.y(), pixel.y(), 0.01);
    }
}

// The side view of an 800 pixel picture is 152 pixels high about its middle
// line at y = 880 and holds the heights from -30000 to 30000 m: a pocket
// 15000 m up is 38 pixels above that line, one 15000 m down 38 below, each
// at its x of the top view.
TEST(MapPicture, TheSideViewShowsHeightsToScale)
{
    MapPlan plan = smallPlan();
    plan.asteroidPockets.at(1).positions.at(1).z = 15000;
    plan.asteroidPockets.at(1).positions.at(2).z = -15000;
    const QImage image = MapPicture(plan, 800).draw();
    const QColor asteroid = MapPicture::asteroidColour();
    EXPECT_EQ(image.pixelColor(596, 842), asteroid);
    EXPECT_EQ(image.pixelColor(204, 918), asteroid);
    for (const QPoint empty : {QPoint(596, 880), QPoint(596, 918), QPoint(204, 880), QPoint(204, 842)})
        EXPECT_NE(image.pixelColor(empty), asteroid) << empty.x() << "," << empty.y();
}

// Nothing but the map's objects is drawn over the side view, also at 200 %
// where text is twice as tall: what its shades mean is the legend's sixth
// line, beside its keys.
TEST(MapPicture, TheSideViewShowsOnlyTheMapAndTheLegendWhatItsShadesMean)
{
    const MapPlan plan = smallPlan();
    for (const double ratio : {1.0, 2.0}) {
        const MapPicture picture(plan, static_cast<int>(480 * ratio), {}, ratio);
        const QImage image = picture.draw();
        // Every object of this plan lies at height 0, on the middle line.
        const QRect side = picture.sideViewRect().toRect().adjusted(2, 2, -2, 0);
        for (int y = side.top(); y < side.top() + side.height() / 4; ++y)
            for (int x = side.left(); x < side.right(); ++x)
                ASSERT_EQ(image.pixelColor(x, y), QColor(18, 24, 48)) << x << "," << y << " at " << ratio;
        const QRectF legend = picture.legendRect();
        const double line = (legend.height() - 12 * ratio) / 7;
        int lit = 0;
        // Below the fifth line's descenders, down to the sixth one's baseline.
        for (int y = static_cast<int>(legend.top() + 5 * line + 5 * ratio); y <= legend.top() + 6 * line + 1; ++y)
            for (int x = 10; x < picture.width() / 2; ++x)
                lit += image.pixelColor(x, y).lightness() > 150 ? 1 : 0;
        EXPECT_GT(lit, 20 * ratio) << "the sixth line at " << ratio;
    }
}

// At zoom 4 a pocket of 8000 m is 125 pixels across its radius: one whose
// centre lies 60 pixels beyond an edge of the view still shows its part
// inside, on each of the four sides.
TEST(MapPicture, APocketPartlyInViewIsDrawn)
{
    MapPlan plan = smallPlan();
    AsteroidPocket& set = plan.asteroidPockets.at(1);
    const Single beyond = (460 / 0.01568f);
    set.positions.clear();
    for (const Vec3& p : {Vec3{beyond, 0, 0}, Vec3{-beyond, 0, 0}, Vec3{0, beyond, 0}, Vec3{0, -beyond, 0}})
        set.positions.append(p);
    plan.numAsteroidPockets = 4;
    plan.numCenterAsteroidPockets = 4;
    plan.asteroidSetGroups.at(1) = 0;
    const QImage image = MapPicture(plan, 800, {4, 0, 0}).draw();
    for (const QPoint inside : {QPoint(760, 400), QPoint(40, 400), QPoint(400, 40), QPoint(400, 760)})
        EXPECT_EQ(image.pixelColor(inside), MapPicture::asteroidColour()) << inside.x() << "," << inside.y();
    EXPECT_NE(image.pixelColor(400, 400), MapPicture::asteroidColour());
}

// The legend counts every placed pocket, the centre set's too: a map whose
// one dust pocket is a centre pocket shows the same legend as one whose dust
// pocket forms a group set, and another than a map with one more.
TEST(MapPicture, TheLegendCountsTheCenterSetToo)
{
    const MapPlan withCenter = smallPlan();
    MapPlan grouped = withCenter;
    grouped.numCenterDustPockets = 0;
    MapPlan oneMore = withCenter;
    oneMore.numDustPockets = 2;
    oneMore.numCenterDustPockets = 2;
    oneMore.dustPockets.at(1).positions.append({0, 40000, 0});
    const auto legend = [](const MapPlan& plan) {
        const MapPicture picture(plan, 800);
        return picture.draw().copy(picture.legendRect().toRect());
    };
    EXPECT_EQ(legend(withCenter), legend(grouped));
    EXPECT_NE(legend(withCenter), legend(oneMore));
}

// Answers the save dialog with a path set in advance and records the caption.
class ScriptedSaveDialogs final : public SaveDialogs {
public:
    QString answer;
    QStringList asked;
    QString askSaveFileName(const QString& caption, const QString&, const QString&, const QString&) override
    {
        asked << caption;
        return answer;
    }
};

class PreviewWindow : public GuiTest {
protected:
    MapPictureView* openWithSmallPlan()
    {
        startMap(QStringLiteral("Picture"), QStringLiteral("2"));
        m_plan = smallPlan();
        auto* preview = find<frmMapPreview>(QStringLiteral("frmMapPreview"));
        preview->frame()->resize(520, 760);
        preview->redraw();
        settle();
        auto* view = preview->findChild<MapPictureView*>(QStringLiteral("picMap"));
        view->grab();
        return view;
    }
    // Where a map point is in the widget, as it is shown now.
    static QPoint shownAt(const MapPictureView* view, Single x, Single y)
    {
        const QPointF pixel = view->picture().topView(x, y) / view->devicePixelRatio();
        return view->pictureOrigin() + pixel.toPoint();
    }
    static void wheel(MapPictureView* view, QPoint at, int notches) { wheelBy(view, at, notches * 120); }
    // A turn in eighths of a degree: 120 a wheel step.
    static void wheelBy(MapPictureView* view, QPoint at, int turn)
    {
        QWheelEvent event(at, view->mapToGlobal(at), {}, {0, turn}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(view, &event);
    }
};

// Only the margins beside the picture are filled, and fully: the picture
// covers the rest.
TEST_F(PreviewWindow, TheMarginsBesideThePictureShowTheBackground)
{
    MapPictureView* view = openWithSmallPlan();
    auto* preview = find<frmMapPreview>(QStringLiteral("frmMapPreview"));
    preview->frame()->resize(1000, 560);
    settle();
    const QImage shown = view->grab().toImage();
    const QPoint origin = view->pictureOrigin();
    ASSERT_GT(origin.x(), 2) << "the view is wider than its picture";
    const QSize picture = view->picture().size() / view->devicePixelRatio();
    for (const QPoint margin :
         {QPoint(0, 0), QPoint(origin.x() - 1, view->height() / 2),
          QPoint(origin.x() + picture.width(), view->height() / 2), QPoint(view->width() - 1, view->height() - 1)})
        EXPECT_EQ(QColor(shown.pixel(margin * view->devicePixelRatio())), MapPicture::background())
            << margin.x() << "," << margin.y();
    // The top view's corner, outside the map's disc, is the picture's own background.
    EXPECT_EQ(QColor(shown.pixel((origin + QPoint(1, 1)) * view->devicePixelRatio())), MapPicture::background());
}

TEST_F(PreviewWindow, WheelZoomsAboutThePointerDragPansAndHomeOrDoubleClickResets)
{
    MapPictureView* view = openWithSmallPlan();
    const QPoint pocket = shownAt(view, 50000, 0);
    wheel(view, pocket, 2);
    EXPECT_DOUBLE_EQ(view->view().zoom, 1.25 * 1.25);
    // The pocket stays under the pointer.
    EXPECT_LE((shownAt(view, 50000, 0) - pocket).manhattanLength(), 1);
    EXPECT_EQ(view->objectAt(pocket).kind, MapObject::Kind::AsteroidPocket);

    const double scale = view->picture().scale() / view->devicePixelRatio();
    const double centerX = view->view().centerX;
    QTest::mousePress(view, Qt::LeftButton, {}, pocket);
    QTest::mouseMove(view, pocket + QPoint(-40, 0));
    QTest::mouseRelease(view, Qt::LeftButton, {}, pocket + QPoint(-40, 0));
    EXPECT_NEAR(view->view().centerX, centerX + 40 / scale, 1 / scale);
    EXPECT_LE((shownAt(view, 50000, 0) - (pocket + QPoint(-40, 0))).manhattanLength(), 1);

    QTest::keyClick(view, Qt::Key_Home);
    EXPECT_EQ(view->view().zoom, 1);
    EXPECT_EQ(view->view().centerX, 0);
    wheel(view, pocket, 3);
    QTest::mouseDClick(view, Qt::LeftButton, {}, shownAt(view, 0, 0));
    EXPECT_EQ(view->view().zoom, 1);
    // Zooming out past the whole map leaves it whole.
    wheel(view, pocket, -4);
    EXPECT_EQ(view->view().zoom, 1);
    EXPECT_EQ(view->view().centerX, 0);
}

// The keyboard does what the wheel and a drag do: + and - zoom by a wheel
// step about the view's centre, an arrow moves the view a quarter of its half
// width, Home shows the whole map.
TEST_F(PreviewWindow, KeysZoomAndPan)
{
    MapPictureView* view = openWithSmallPlan();
    const double size = m_plan.universeSizeX;
    struct Case {
        Qt::Key key;
        double zoom, centerX, centerY;
    };
    const Case cases[] = {
        {Qt::Key_Plus, 1.25, 0, 0},
        {Qt::Key_Equal, 1.5625, 0, 0},
        {Qt::Key_Right, 1.5625, size / 1.5625 / 4, 0},
        {Qt::Key_Up, 1.5625, size / 1.5625 / 4, size / 1.5625 / 4},
        {Qt::Key_Left, 1.5625, 0, size / 1.5625 / 4},
        {Qt::Key_Down, 1.5625, 0, 0},
        {Qt::Key_Down, 1.5625, 0, -size / 1.5625 / 4},
        {Qt::Key_Minus, 1.25, 0, -size / 1.5625 / 4},
        {Qt::Key_Home, 1, 0, 0},
        // At the whole map there is nothing to pan to, nor to zoom out to.
        {Qt::Key_Minus, 1, 0, 0},
        {Qt::Key_Left, 1, 0, 0},
    };
    view->setFocus();
    for (const Case& c : cases) {
        QTest::keyClick(view, c.key);
        EXPECT_DOUBLE_EQ(view->view().zoom, c.zoom) << c.key;
        EXPECT_NEAR(view->view().centerX, c.centerX, 1e-6) << c.key;
        EXPECT_NEAR(view->view().centerY, c.centerY, 1e-6) << c.key;
    }
    // Panned right, the map moves left on the screen.
    QTest::keyClick(view, Qt::Key_Plus);
    const QPoint before = shownAt(view, 0, 0);
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_LT(shownAt(view, 0, 0).x(), before.x());
    EXPECT_EQ(shownAt(view, 0, 0).y(), before.y());
}

// A drag in either axis and either direction carries the map point under
// the pointer with it; the wheel zooms about a point off both axes.
TEST_F(PreviewWindow, DragsCarryTheMapWithThePointerInBothAxes)
{
    MapPictureView* view = openWithSmallPlan();
    for (const QPoint moved : {QPoint(0, -40), QPoint(0, 40), QPoint(40, 0), QPoint(-40, 0), QPoint(30, -30)}) {
        QTest::keyClick(view, Qt::Key_Home);
        wheel(view, shownAt(view, 0, 0), 2);
        const QPoint from = shownAt(view, 20000, -10000);
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        QTest::mouseMove(view, from + moved);
        QTest::mouseRelease(view, Qt::LeftButton, {}, from + moved);
        EXPECT_LE((shownAt(view, 20000, -10000) - (from + moved)).manhattanLength(), 2)
            << moved.x() << "," << moved.y();
    }
}

TEST_F(PreviewWindow, TheWheelZoomsAboutAPointOffBothAxes)
{
    MapPictureView* view = openWithSmallPlan();
    for (const QPointF point : {QPointF(-50000, 40000), QPointF(30000, -60000)}) {
        QTest::keyClick(view, Qt::Key_Home);
        const QPoint under = shownAt(view, static_cast<Single>(point.x()), static_cast<Single>(point.y()));
        wheel(view, under, 3);
        EXPECT_GT(view->view().zoom, 1.9);
        // Within a pixel: the view's centre is shown on a whole one.
        const QPointF now = QPointF(view->pictureOrigin()) +
                            view->picture().topView(static_cast<Single>(point.x()), static_cast<Single>(point.y())) /
                                view->devicePixelRatio();
        EXPECT_NEAR(now.x(), under.x(), 1) << point.x() << "," << point.y();
        EXPECT_NEAR(now.y(), under.y(), 1) << point.x() << "," << point.y();
    }
}

// Every view of one zoom shares the tiles drawn for it, however it was
// reached: zooming in about another point, an arrow key, or a touchpad's
// small turns that add up to a wheel step draw only what was not seen yet.
TEST_F(PreviewWindow, ViewsOfOneZoomShareWhatWasDrawn)
{
    MapPictureView* view = openWithSmallPlan();
    const auto drawnBy = [&](const std::function<void()>& step) {
        const std::size_t before = view->tilesDrawn();
        step();
        view->grab();
        return view->tilesDrawn() - before;
    };
    const QPoint first = shownAt(view, 20000, 10000);
    const std::size_t whole = drawnBy([&] { wheel(view, first, 2); });
    ASSERT_GT(whole, 8u);
    drawnBy([&] { wheel(view, first, -2); });
    const QPoint other = first + QPoint(7, -5);
    EXPECT_LT(drawnBy([&] { wheel(view, other, 2); }), whole / 2) << "zoomed in about another point";
    EXPECT_LT(drawnBy([&] { QTest::keyClick(view, Qt::Key_Right); }), whole / 2) << "moved by an arrow key";
    const double zoom = view->view().zoom;
    drawnBy([&] { wheel(view, other, -2); });
    EXPECT_LT(drawnBy([&] {
                  for (int turn = 0; turn < 8; ++turn)
                      wheelBy(view, other, 30);
              }),
              whole / 2)
        << "zoomed in by a touchpad";
    EXPECT_DOUBLE_EQ(view->view().zoom, zoom);
}

// While the window is idle, what the next turn of the wheel either way, by
// as much as the last turn, or after a pan an arrow key shows is drawn
// ahead: the step then draws nothing and shows what a picture drawn afresh
// shows.
TEST_F(PreviewWindow, WhatTheNextStepShowsIsDrawnWhileIdle)
{
    MapPictureView* view = openWithSmallPlan();
    const auto whenIdle = [&] {
        QElapsedTimer waited;
        waited.start();
        while (view->drawingAhead() && waited.elapsed() < 30000)
            QCoreApplication::processEvents();
        ASSERT_FALSE(view->drawingAhead());
    };
    const auto drawnBy = [&](const char* what, const std::function<void()>& step) {
        whenIdle();
        const std::size_t before = view->tilesDrawn();
        step();
        const QImage shown = view->grab().toImage();
        EXPECT_EQ(view->tilesDrawn(), before) << what;
        const MapPicture picture = view->picture();
        const QImage drawn = shown.copy(QRect(view->pictureOrigin() * view->devicePixelRatio(), picture.size()));
        EXPECT_LE(largestDifference(drawn, picture.draw()), 2) << what;
    };
    const QPoint corner = shownAt(view, -60000, 60000);
    const QPoint inner = shownAt(view, 20000, -10000);
    drawnBy("in about a point near a corner", [&] { wheel(view, corner, 1); });
    drawnBy("out about another point", [&] { wheel(view, inner, -1); });
    drawnBy("in with +", [&] { QTest::keyClick(view, Qt::Key_Plus); });
    drawnBy("an arrow key", [&] { QTest::keyClick(view, Qt::Key_Left); });
    drawnBy("another arrow key", [&] { QTest::keyClick(view, Qt::Key_Down); });
    // At zooms and places not seen before, so that only drawing ahead can
    // have drawn what the step shows.
    const QPoint near = view->pictureOrigin() + QPoint(30, 40);
    view->setView({1.25 * 1.25 * 1.25 * 1.25 * 1.25, 40000, -30000});
    view->grab();
    drawnBy("out about a point, at a zoom not seen", [&] { wheel(view, near, -1); });
    view->setView({1.25 * 1.25 * 1.25 * 1.25 * 1.25 * 1.25, -50000, 20000});
    view->grab();
    // After a zoom only zooms are drawn ahead; after a pan, the next pan.
    // Three steps move the view past a column and a row of tiles.
    QTest::keyClick(view, Qt::Key_Left);
    view->grab();
    for (int k = 0; k < 3; ++k) {
        drawnBy("an arrow key, at a zoom not seen", [&] { QTest::keyClick(view, Qt::Key_Right); });
        drawnBy("an arrow key the other way", [&] { QTest::keyClick(view, Qt::Key_Up); });
    }
    // After a drag too, the next pan: dragged so that the view ends at the
    // edge of a column of tiles, the next arrow key shows a column that only
    // drawing ahead can have drawn.
    constexpr int kTile = PictureTiles::kTile;
    const int end = view->picture().levelRect().right() + 1;
    const int moved = ((kTile - end % kTile) % kTile + kTile) % kTile + kTile;
    const QPoint from = view->pictureOrigin() + QPoint(400, 200);
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    QTest::mouseMove(view, from - QPoint(moved, 0));
    view->grab();
    QTest::mouseRelease(view, Qt::LeftButton, {}, from - QPoint(moved, 0));
    drawnBy("an arrow key after a drag", [&] {
        ASSERT_EQ(view->picture().levelRect().right() % kTile, kTile - 1);
        QTest::keyClick(view, Qt::Key_Right);
    });
    // Once the drag ends, the zooms a turn away are drawn ahead too.
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    QTest::mouseMove(view, from + QPoint(0, 90));
    view->grab();
    whenIdle();
    QTest::mouseRelease(view, Qt::LeftButton, {}, from + QPoint(0, 90));
    drawnBy("in after a drag", [&] { wheel(view, near, 1); });
    // A touchpad's turn of two zoom steps, then the same again and back.
    wheelBy(view, inner, 30);
    view->grab();
    drawnBy("a small turn in", [&] { wheelBy(view, inner, 30); });
    drawnBy("a small turn out", [&] { wheelBy(view, corner, -30); });
}

// A hidden preview draws nothing ahead until it is shown again.
TEST_F(PreviewWindow, AHiddenPreviewDrawsNothingAhead)
{
    MapPictureView* view = openWithSmallPlan();
    wheel(view, shownAt(view, 0, 0), 1);
    view->grab();
    ASSERT_TRUE(view->drawingAhead());
    const std::size_t drawn = view->tilesDrawn();
    auto* preview = find<frmMapPreview>(QStringLiteral("frmMapPreview"));
    preview->frame()->hide();
    for (int k = 0; k < 50; ++k)
        QCoreApplication::processEvents();
    EXPECT_EQ(view->tilesDrawn(), drawn);
    preview->frame()->show();
    QElapsedTimer waited;
    waited.start();
    while (view->drawingAhead() && waited.elapsed() < 30000)
        QCoreApplication::processEvents();
    EXPECT_GT(view->tilesDrawn(), drawn);
}

// A map made smaller under a view zoomed to its edge keeps the view on the
// smaller map's disc.
TEST_F(PreviewWindow, AMapMadeSmallerKeepsTheViewOnIt)
{
    MapPictureView* view = openWithSmallPlan();
    // 1.25 to the fourth, a zoom step: its centre lies at most 1 - 1 / 2.44 of the
    // map's size from the middle.
    view->setView({1.25 * 1.25 * 1.25 * 1.25, m_plan.universeSizeX, -m_plan.universeSizeX});
    ASSERT_NEAR(view->view().centerX, m_plan.universeSizeX * 0.5904, 1);
    m_plan.universeSizeX /= 2;
    m_plan.universeSizeY /= 2;
    find<frmMapPreview>(QStringLiteral("frmMapPreview"))->redraw();
    EXPECT_DOUBLE_EQ(view->view().zoom, 2.44140625);
    EXPECT_NEAR(view->view().centerX, m_plan.universeSizeX * 0.5904, 1);
    EXPECT_NEAR(view->view().centerY, -m_plan.universeSizeX * 0.5904, 1);
}

TEST_F(PreviewWindow, TooltipNamesTheObjectUnderThePointer)
{
    MapPictureView* view = openWithSmallPlan();
    const auto tooltipAt = [&](QPoint at) {
        QHelpEvent event(QEvent::ToolTip, at, view->mapToGlobal(at));
        QApplication::sendEvent(view, &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tooltipAt(shownAt(view, -25000, 40000)), QString());
    EXPECT_TRUE(tooltipAt(shownAt(view, 50000, 0)).startsWith(QStringLiteral("Asteroid pocket, set 1\n10 rocks")));
    EXPECT_TRUE(tooltipAt(shownAt(view, -90000, 0)).startsWith(QStringLiteral("Player 2\n")));
}

TEST_F(PreviewWindow, FairnessTableBelowThePicture)
{
    MapPictureView* view = openWithSmallPlan();
    auto* table = find<QTableWidget>(QStringLiteral("grdFairness"));
    ASSERT_EQ(table->rowCount(), 2);
    // Each start is 40000 m from its own pocket, the edge of the wider circle.
    const QStringList first{"1", "0", "1600", "40 km", "98.49 km", "94.87 km", "108.2 km"};
    for (int column = 0; column < 7; ++column)
        EXPECT_EQ(table->item(0, column)->text(), first[column]) << column;
    EXPECT_EQ(table->item(1, 6)->text(), QStringLiteral("30 km"));
    EXPECT_GE(table->geometry().top(), view->geometry().bottom());
}

// Made as small as it goes with eight players, the window still shows the
// whole table below the picture.
TEST_F(PreviewWindow, AtItsSmallestTheTableIsWhole)
{
    startMap(QStringLiteral("Crowd"), QStringLiteral("8"));
    doStep(1, 'R');
    auto* preview = find<frmMapPreview>(QStringLiteral("frmMapPreview"));
    preview->frame()->resize(1, 1);
    settle();
    auto* table = find<QTableWidget>(QStringLiteral("grdFairness"));
    ASSERT_EQ(table->rowCount(), 8);
    const QRect last = table->visualRect(table->model()->index(7, 0));
    EXPECT_TRUE(table->viewport()->rect().contains(last)) << last.bottom() << " in " << table->viewport()->height();
    const QRect shown(table->mapTo(preview, QPoint()), table->size());
    EXPECT_TRUE(preview->rect().contains(shown)) << shown.bottom() << " in " << preview->height();
    auto* picture = preview->findChild<MapPictureView*>(QStringLiteral("picMap"));
    EXPECT_GE(picture->height(), picture->minimumHeight());
}

TEST_F(PreviewWindow, SavePictureWritesThePreviewsPngOrSaysWhyNot)
{
    openWithSmallPlan();
    auto dialogs = std::make_unique<ScriptedSaveDialogs>();
    ScriptedSaveDialogs* scripted = dialogs.get();
    auto real = installSaveDialogs(std::move(dialogs));
    auto* save =
        find<frmMapPreview>(QStringLiteral("frmMapPreview"))->findChild<QAction*>(QStringLiteral("mnuSavePicture"));
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->text(), QStringLiteral("Save Picture…"));

    const QString path = QString::fromStdString((m_maps.path() / "picture.png").string());
    scripted->answer = path;
    save->trigger();
    EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32), MapPicture(m_plan).draw());
    const std::size_t boxes = m_boxes->shown.size();

    scripted->answer = QString::fromStdString((m_maps.path() / "missing" / "picture.png").string());
    save->trigger();
    ASSERT_EQ(m_boxes->shown.size(), boxes + 1);
    EXPECT_EQ(lastBox().icon, MessageBox::Icon::Warning);
    EXPECT_TRUE(lastBox().text.contains(scripted->answer)) << lastBox().text.toStdString();

    scripted->answer.clear();
    save->trigger();
    EXPECT_EQ(m_boxes->shown.size(), boxes + 1);
    EXPECT_EQ(scripted->asked.size(), 3);

    // The file's suffix names its format; another name gets ".png".
    struct Case {
        const char* given;
        const char* written;
        std::string magic;
    };
    const Case cases[] = {
        {"pic.jpg", "pic.jpg", "\xff\xd8\xff"}, {"pic.JPEG", "pic.JPEG", "\xff\xd8\xff"},
        {"pic.PNG", "pic.PNG", "\x89PNG"},      {"pic", "pic.png", "\x89PNG"},
        {"pic.gif", "pic.gif.png", "\x89PNG"},
    };
    for (const Case& c : cases) {
        scripted->answer = QString::fromStdString((m_maps.path() / c.given).string());
        save->trigger();
        const std::string bytes = readBytes(m_maps.path() / c.written);
        EXPECT_EQ(bytes.substr(0, c.magic.size()), c.magic) << c.given;
    }
    EXPECT_FALSE(std::filesystem::exists(m_maps.path() / "pic.gif"));
    EXPECT_EQ(m_boxes->shown.size(), boxes + 1);
    installSaveDialogs(std::move(real));
}

// A wide window has the table beside the map, a tall one below it, where
// each leaves the map larger; beside it, every column shows.
TEST_F(PreviewWindow, TheTableGoesWhereTheMapIsLarger)
{
    struct Case {
        QSize frame;
        bool beside;
    };
    const Case cases[] = {{{1000, 500}, true}, {{600, 900}, false}, {{420, 900}, false}};
    startMap(QStringLiteral("Table"), QStringLiteral("8"));
    doStep(1, 'R');
    auto* preview = find<frmMapPreview>(QStringLiteral("frmMapPreview"));
    auto* picture = preview->findChild<MapPictureView*>(QStringLiteral("picMap"));
    auto* table = find<QTableWidget>(QStringLiteral("grdFairness"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame.width());
        preview->frame()->resize(c.frame);
        settle();
        EXPECT_EQ(table->x() > picture->x() && table->y() == picture->y(), c.beside);
        EXPECT_EQ(table->y() > picture->y() && table->x() == picture->x(), !c.beside);
        if (c.beside) {
            EXPECT_GE(table->viewport()->width(), table->horizontalHeader()->length());
            EXPECT_LE(table->width() - table->horizontalHeader()->length(), 20) << "the table takes the map's room";
        }
    }
}

// Closed and opened again, the preview comes back where it was left, as
// large and as zoomed; a new map's preview opens there too, the map whole.
TEST_F(PreviewWindow, ComesBackAsItWasLeft)
{
    // Left partly out of the area's view, or larger than the area (about
    // 790 by 760 here), it comes back whole in view, as large as it goes.
    struct Case {
        QRect left;
        bool inView;
        QSize least;
    };
    const Case cases[] = {{{30, 20, 330, 450}, true, {330, 450}},
                          {{700, 600, 400, 420}, false, {400, 420}},
                          {{50, 40, 1200, 1000}, false, {750, 700}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left.x());
        startMap(QStringLiteral("Again"), QStringLiteral("3"));
        doStep(1, 'R');
        auto* preview = find<frmMapPreview>(QStringLiteral("frmMapPreview"));
        preview->frame()->setGeometry(c.left);
        auto* view = preview->findChild<MapPictureView*>(QStringLiteral("picMap"));
        QTest::keyClick(view, Qt::Key_Plus);
        QTest::keyClick(view, Qt::Key_Right);
        const MapView zoomed = view->view();
        ASSERT_GT(zoomed.zoom, 1);
        const auto expectLeftPlace = [&](const QMdiSubWindow* frame) {
            const QRect seen = m_main->area()->viewport()->rect();
            EXPECT_TRUE(seen.contains(frame->geometry()));
            EXPECT_GE(frame->width(), c.least.width());
            EXPECT_GE(frame->height(), c.least.height());
            if (c.inView) {
                EXPECT_EQ(frame->geometry(), c.left);
            }
        };
        closeWindow(preview);
        ASSERT_EQ(find(QStringLiteral("frmMapPreview")), nullptr);
        m_main->findChild<QAction*>(QStringLiteral("mnuMapPreview"))->trigger();
        settle();
        preview = find<frmMapPreview>(QStringLiteral("frmMapPreview"));
        ASSERT_NE(preview, nullptr);
        expectLeftPlace(preview->frame());
        view = preview->findChild<MapPictureView*>(QStringLiteral("picMap"));
        EXPECT_EQ(view->view().zoom, zoomed.zoom);
        EXPECT_EQ(view->view().centerX, zoomed.centerX);

        closeWindow(wizard());
        startMap(QStringLiteral("Other"), QStringLiteral("3"));
        preview = find<frmMapPreview>(QStringLiteral("frmMapPreview"));
        ASSERT_NE(preview, nullptr);
        expectLeftPlace(preview->frame());
        EXPECT_EQ(preview->findChild<MapPictureView*>(QStringLiteral("picMap"))->view().zoom, 1);
        closeWindow(wizard());
    }
}

TEST_F(PreviewWindow, OpensBesideTheWizardRedrawsAfterEachStepAndClosesWithIt)
{
    startMap(QStringLiteral("Seen"), QStringLiteral("4"));
    auto* preview = find<frmMapPreview>(QStringLiteral("frmMapPreview"));
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->frame()->windowTitle(), QStringLiteral("Map Preview"));
    auto* picture = preview->findChild<MapPictureView*>(QStringLiteral("picMap"));
    ASSERT_NE(picture, nullptr);
    QImage shown = picture->grab().toImage();
    // Each step that places something changes the picture; the others leave it.
    const auto redrawn = [&] {
        settle();
        const QImage next = picture->grab().toImage();
        const bool changed = next != shown;
        shown = next;
        return changed;
    };
    doStep(1, 'D');
    EXPECT_TRUE(redrawn()) << "start positions";
    EXPECT_EQ(find<QTableWidget>(QStringLiteral("grdFairness"))->rowCount(), 4);
    doStep(2, 'N');
    EXPECT_FALSE(redrawn());
    doStep(3, 'D');
    EXPECT_TRUE(redrawn()) << "a centre dust pocket";
    click(QStringLiteral("cmdCrystals"));
    slide(QStringLiteral("frmCrystals"), QStringLiteral("sldLargeCrystals"), 8);
    clickIn(QStringLiteral("frmCrystals"), QStringLiteral("Command1"));
    EXPECT_TRUE(redrawn()) << "crystals";
    click(QStringLiteral("cmdSlipGates"));
    slide(QStringLiteral("frmSlipGates"), QStringLiteral("sldLargeGate"), 4);
    clickIn(QStringLiteral("frmSlipGates"), QStringLiteral("cmdOK"));
    EXPECT_TRUE(redrawn()) << "slipgates";
    doStep(6, 'R');
    EXPECT_FALSE(redrawn());
    screenshot(preview, QStringLiteral("map_preview_window"));
    EXPECT_EQ(enabledStep(), 7);
    wizard()->frame()->close();
    settle();
    EXPECT_EQ(find(QStringLiteral("frmMapPreview")), nullptr);
}

}  // namespace
}  // namespace kestrune::test
