#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include <QImage>

#include <gtest/gtest.h>

#include "picture_difference.h"

#include "picture/map_picture.h"
#include "picture/picture_tiles.h"
#include "support/largest_plan.h"

namespace kestrune::test {
namespace {

constexpr int kTile = PictureTiles::kTile;

// A layer of flat runs and pixels of their own, in level pixels on both
// sides of the origin: runs seven pixels wide in bands five rows tall, and
// every eleventh column unlike its neighbours.
QRgb layerPixel(int x, int y)
{
    if (((x % 11) + 11) % 11 == 3)
        return 0xff000000u | ((static_cast<QRgb>(x) * 2654435761u ^ static_cast<QRgb>(y) * 40503u) & 0xffffffu);
    const auto runX = static_cast<unsigned>(std::floor(x / 7.0));
    const auto bandY = static_cast<unsigned>(std::floor(y / 5.0));
    return 0xff000000u | ((runX * 37u) & 0xffu) << 16 | ((bandY * 91u) & 0xffu) << 8 | ((runX + bandY) & 0xffu);
}

// Shows the level pixels from `from` in `target` of an image whose other
// pixels are grey, and checks every pixel of the image; the layer draws only
// pixels inside `bounds`.
void showAndCheck(PictureTiles& tiles, const QRect& target, QPoint from, const QRect& bounds, std::uint64_t layer = 7)
{
    QImage image(target.right() + 5, target.bottom() + 5, QImage::Format_RGB32);
    image.fill(0xff808080u);
    tiles.show(layer, image, target, from, bounds, [&](QImage& into, QPoint at, const QRect& region) {
        EXPECT_TRUE(bounds.contains(region)) << "drawn outside the layer";
        for (int y = 0; y < region.height(); ++y)
            for (int x = 0; x < region.width(); ++x)
                into.setPixel(at.x() + x, at.y() + y, layerPixel(region.left() + x, region.top() + y));
    });
    int wrong = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QPoint level = QPoint(x, y) - target.topLeft() + from;
            const QRgb expected = target.contains(QPoint(x, y)) ? layerPixel(level.x(), level.y()) : 0xff808080u;
            if (image.pixel(x, y) != expected && ++wrong <= 3)
                ADD_FAILURE() << "pixel " << x << "," << y << " of a view from " << from.x() << "," << from.y();
        }
}

TEST(PictureTiles, ViewsOfALayerShowItsPixelsWhereverTheyLie)
{
    PictureTiles tiles;
    const QRect everywhere(-100000, -100000, 200000, 200000);
    // A band of the layer's rows only, as the side view has.
    const QRect band(-100000, 0, 200000, 150);
    const struct {
        QRect target;
        QPoint from;
        QRect bounds;
    } views[] = {
        // New, then seen again, then moved by a few pixels, by a tile, and
        // across the origin into negative level pixels.
        {{0, 0, 300, 200}, {0, 0}, everywhere},
        {{0, 0, 300, 200}, {0, 0}, everywhere},
        {{0, 0, 300, 200}, {5, -3}, everywhere},
        {{0, 0, 300, 200}, {kTile, 0}, everywhere},
        {{0, 0, 300, 200}, {-kTile - 37, -250}, everywhere},
        // Not at the image's corner, and a view narrower than a tile.
        {{13, 21, 70, 90}, {-50, 40}, everywhere},
        {{0, 0, 300, 150}, {-1000, 0}, band},
        {{8, 10, 300, 150}, {-990, 0}, band},
    };
    for (const auto& view : views)
        showAndCheck(tiles, view.target, view.from, view.bounds);
    // Views a few pixels wide, each a layer of its own, are coded as they
    // are drawn and then copied: rows of every width up to a tile's are.
    std::uint64_t layer = 100;
    for (const int width : {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 16, 17, 18, 33, 65, 79, 127})
        for (int shift = 0; shift < 11; shift += 2) {
            ++layer;
            for (int time = 0; time < 2; ++time)
                showAndCheck(tiles, QRect(0, 0, width, 12), {shift, 2}, everywhere, layer);
        }
}

TEST(PictureTiles, AViewSeenBeforeDrawsNothingAndAMovedOneOnlyWhatItLacks)
{
    PictureTiles tiles;
    const QRect everywhere(-100000, -100000, 200000, 200000);
    const QRect view(0, 0, 4 * kTile, 3 * kTile);
    showAndCheck(tiles, view, {0, 0}, everywhere);
    const std::size_t first = tiles.tilesDrawn();
    EXPECT_EQ(first, 12u);
    showAndCheck(tiles, view, {0, 0}, everywhere);
    EXPECT_EQ(tiles.tilesDrawn(), first);
    // One tile to the right: one column of three new tiles.
    showAndCheck(tiles, view, {kTile, 0}, everywhere);
    EXPECT_EQ(tiles.tilesDrawn(), first + 3);
    // Another layer (another map or zoom) has tiles of its own.
    showAndCheck(tiles, view, {0, 0}, everywhere, 8);
    EXPECT_EQ(tiles.tilesDrawn(), first + 3 + 12);
}

// Tiles drawn ahead, a row or more at a time, are kept whole: a view inside
// what was drawn ahead draws nothing and shows the layer's pixels.
TEST(PictureTiles, WhatIsDrawnAheadAViewCopies)
{
    PictureTiles tiles;
    const QRect band(-100000, 0, 200000, 150);
    const auto drawAhead = [&](const QRect& region, const QRect& bounds, int mostTiles, std::uint64_t layer = 7) {
        return tiles.drawAhead(
            layer, region, bounds,
            [&](QImage& into, QPoint at, const QRect& drawn) {
                EXPECT_TRUE(bounds.contains(drawn)) << "drawn outside the layer";
                for (int y = 0; y < drawn.height(); ++y)
                    for (int x = 0; x < drawn.width(); ++x)
                        into.setPixel(at.x() + x, at.y() + y, layerPixel(drawn.left() + x, drawn.top() + y));
            },
            mostTiles);
    };
    const QRect everywhere(-100000, -100000, 200000, 200000);
    // Three columns and rows of tiles, from a pixel before the origin's.
    const QRect region(-1, -1, 2 * kTile + 1, 2 * kTile + 1);
    EXPECT_EQ(drawAhead(region, everywhere, 3), 6) << "a whole row, then the rest counted";
    EXPECT_EQ(tiles.tilesDrawn(), 3u);
    EXPECT_EQ(drawAhead(region, everywhere, 4), 0) << "two whole rows";
    EXPECT_EQ(drawAhead(region, everywhere, 1), 0) << "nothing left";
    EXPECT_EQ(tiles.tilesDrawn(), 9u);
    showAndCheck(tiles, QRect(0, 0, 2 * kTile, 2 * kTile), {-kTile + 3, -5}, everywhere);
    EXPECT_EQ(tiles.tilesDrawn(), 9u);
    // A tile a view kept only in part is drawn again whole; the layer's
    // bounds hold.
    showAndCheck(tiles, QRect(0, 0, 40, 30), {5 * kTile, 0}, everywhere);
    EXPECT_EQ(drawAhead(QRect(5 * kTile, 0, 10, 10), everywhere, 1), 0);
    EXPECT_EQ(tiles.tilesDrawn(), 11u);
    EXPECT_EQ(drawAhead(QRect(-2 * kTile, -50, 4 * kTile, 400), band, 8, 9), 0);
    EXPECT_EQ(tiles.tilesDrawn(), 19u) << "four columns of the band's two rows";
    showAndCheck(tiles, QRect(0, 0, 3 * kTile, 150), {-2 * kTile, 0}, band, 9);
    EXPECT_EQ(tiles.tilesDrawn(), 19u);
}

TEST(PictureTiles, KeepsToItsBudgetLettingTheLeastRecentlyShownGo)
{
    const QRect everywhere(-100000, -100000, 200000, 200000);
    const QRect view(0, 0, 2 * kTile, 2 * kTile);
    PictureTiles measure;
    showAndCheck(measure, view, {0, 0}, everywhere);
    // Room for about three views' tiles.
    PictureTiles tiles(measure.bytes() * 3);
    for (int k = 0; k < 8; ++k) {
        showAndCheck(tiles, view, {k * 10 * kTile, 0}, everywhere);
        EXPECT_LE(tiles.bytes(), measure.bytes() * 3) << k;
    }
    const std::size_t drawn = tiles.tilesDrawn();
    showAndCheck(tiles, view, {7 * 10 * kTile, 0}, everywhere);
    EXPECT_EQ(tiles.tilesDrawn(), drawn) << "the last view is kept";
    showAndCheck(tiles, view, {0, 0}, everywhere);
    EXPECT_EQ(tiles.tilesDrawn(), drawn + 4) << "the first view has gone";

    // What a redraw shows stays, even where it alone takes more than the budget.
    PictureTiles small(measure.bytes() / 2);
    showAndCheck(small, view, {0, 0}, everywhere);
    showAndCheck(small, view, {0, 0}, everywhere);
    EXPECT_EQ(small.tilesDrawn(), 4u);
}

const MapPlan& manyPockets()
{
    static const MapPlan plan = largestPlanFrom({"--resources", "auto:3000000:50:60:60:mix:mix"});
    return plan;
}

// Zooming in and out about points off the centre, dragging by whole pixels
// and moving by parts of one, in both axes: every redraw that copies kept
// tiles shows what a picture drawn afresh shows, to the rounding of a
// smoothed edge, and a view seen before draws nothing.
TEST(MapPicture, RedrawsFromKeptTilesShowWhatADrawingAfreshShows)
{
    const MapPlan& plan = manyPockets();
    for (const double ratio : {1.0, 2.0}) {
        const int width = 520;
        PictureTiles tiles;
        QImage tiled(MapPicture(plan, width, {}, ratio).size(), QImage::Format_RGB32);
        MapView view;
        const double metre = MapPicture(plan, width).scale();
        std::mt19937 random(26);
        for (int step = 0; step < 40; ++step) {
            switch (step % 5) {
            case 0:
                view.zoom = std::min(view.zoom * 1.25, 12.0);
                break;
            case 1:
                view.centerX += double(int(random() % 61) - 30) / (metre * view.zoom);
                view.centerY -= double(int(random() % 61) - 30) / (metre * view.zoom);
                break;
            case 2:
                view.centerX += double(random() % 1000) / 997.0 / (metre * view.zoom);
                view.centerY += plan.universeSizeX / view.zoom / 4;
                break;
            case 3:
                view.zoom = std::max(1.0, view.zoom / 1.25);
                break;
            default:
                view.centerX -= plan.universeSizeX / view.zoom / 4;
            }
            const MapPicture picture(plan, width, view, ratio);
            picture.render(tiled, &tiles);
            ASSERT_LE(largestDifference(tiled, picture.draw()), 2)
                << "step " << step << " at zoom " << view.zoom << ", ratio " << ratio;
            const std::size_t drawn = tiles.tilesDrawn();
            picture.render(tiled, &tiles);
            EXPECT_EQ(tiles.tilesDrawn(), drawn) << "step " << step;
        }
    }
}

// On the largest map most pockets, and many of the faint outlines, lie
// under other pockets at the whole map, and views closer up leave them out. Zooming in and out, at a width and then
// at a smaller one with the same kept tiles, every view still shows what a
// picture drawn afresh with every pocket shows.
TEST(MapPicture, WhatTheWholeMapHidesStaysHiddenCloserUp)
{
    static const MapPlan plan = largestPlan();
    PictureTiles tiles;
    for (const int width : {520, 200}) {
        QImage tiled(MapPicture(plan, width).size(), QImage::Format_RGB32);
        for (const int step : {12, 1, 6, 3, 9}) {
            const double zoom = std::pow(1.25, step);
            // Closing in on a point off both axes.
            const MapView view{zoom, plan.universeSizeX * 0.3 * (1 - 1 / zoom),
                               -plan.universeSizeX * 0.2 * (1 - 1 / zoom)};
            const MapPicture picture(plan, width, view);
            picture.render(tiled, &tiles);
            EXPECT_EQ(largestDifference(tiled, picture.draw()), 0) << "width " << width << ", zoom step " << step;
        }
    }
}

// A change to anything the kept tiles show draws them again.
TEST(MapPicture, KeptTilesFollowAChangedMap)
{
    const struct {
        const char* change;
        void (*apply)(MapPlan& plan);
    } changes[] = {
        {"a pocket moved", [](MapPlan& plan) { plan.asteroidPockets.at(1).positions.at(1).x += 20000; }},
        {"a pocket raised", [](MapPlan& plan) { plan.asteroidPockets.at(2).positions.at(1).z = -plan.universeSizeZ; }},
        {"a radius", [](MapPlan& plan) { plan.dustPockets.at(2).radius *= 2; }},
        {"a group fewer", [](MapPlan& plan) { plan.asteroidSetGroups.at(1) = 0; }},
        {"the square", [](MapPlan& plan) { plan.edgeMargin /= 2; }},
        {"the heights", [](MapPlan& plan) { plan.universeSizeZ *= 4; }},
        // The legend alone.
        {"the name", [](MapPlan& plan) { plan.mapName += "!"; }},
        {"a crystal fewer", [](MapPlan& plan) { --plan.numSmallCrystals; }},
    };
    for (const auto& [change, apply] : changes) {
        MapPlan plan = manyPockets();
        PictureTiles tiles;
        const MapView view{};
        QImage tiled(MapPicture(plan, 480).size(), QImage::Format_RGB32);
        MapPicture(plan, 480, view).render(tiled, &tiles);
        const QImage before = tiled.copy();
        apply(plan);
        const MapPicture changed(plan, 480, view);
        changed.render(tiled, &tiles);
        const QImage afresh = changed.draw();
        EXPECT_GT(largestDifference(afresh, before), 20) << change << " does not show";
        EXPECT_LE(largestDifference(tiled, afresh), 2) << change;
    }
}

}  // namespace
}  // namespace kestrune::test
