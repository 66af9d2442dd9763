#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "picture_difference.h"
#include "picture_threads.h"

#include "picture/stacked_raster.h"

namespace kestrune::test {
namespace {

struct Scene {
    const char* name;
    int discs;
    double smallest;
    double largest;
    // An outline before every this many discs; 0 for none.
    int outlineEvery;
    // Discs in this many runs of one colour each, as the side view's of
    // each kind; 0 for a colour of its own each.
    int colourRuns;
};

// Random discs and faint outlines, some reaching past the area's edge, in
// drawing order: `disc(centre, radius, colour)`, `outline(corners, colour)`.
template <typename Disc, typename Outline>
void forEachShape(const Scene& scene, const QRect& area, Disc disc, Outline outline)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(area.left() - 20.0, area.right() + 20.0);
    std::uniform_real_distribution<double> y(area.top() - 20.0, area.bottom() + 20.0);
    std::uniform_real_distribution<double> radius(scene.smallest, scene.largest);
    std::uniform_int_distribution<int> channel(0, 255);
    for (int i = 0; i < scene.discs; ++i) {
        if (scene.outlineEvery != 0 && i % scene.outlineEvery == 0)
            outline(QPolygonF({{x(random), y(random)}, {x(random), y(random)}, {x(random), y(random)}}),
                    qRgba(channel(random), channel(random), channel(random), 60));
        static const QRgb kinds[] = {qRgb(80, 170, 225), qRgb(205, 140, 60), qRgb(120, 255, 140), qRgb(240, 80, 200)};
        const QRgb colour = scene.colourRuns > 0 ? kinds[i * scene.colourRuns / scene.discs % 4]
                                                 : qRgb(channel(random), channel(random), channel(random));
        disc(QPointF(x(random), y(random)), radius(random), colour);
    }
}

// The scene's shapes over what `stack` holds.
StackedRaster stackOf(const Scene& scene, const QRect& area, StackedRaster stack = {})
{
    forEachShape(
        scene, area, [&](QPointF centre, double radius, QRgb colour) { stack.addDisc(centre, radius, colour); },
        [&](const QPolygonF& corners, QRgb colour) { stack.addOutline(corners, colour); });
    return stack;
}

// The scene painted with QPainter, shape by shape, inside `area`.
QImage paintedByQPainter(const Scene& scene, const QRect& area, QImage image)
{
    QPainter painter(&image);
    painter.setClipRect(area);
    forEachShape(
        scene, area,
        [&](QPointF centre, double radius, QRgb colour) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(colour));
            painter.drawEllipse(centre, radius, radius);
        },
        [&](const QPolygonF& corners, QRgb colour) {
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(QColor::fromRgba(colour), 0));
            painter.drawPolygon(corners);
        });
    painter.end();
    return image;
}

// What lies below: a background with a disc and a line on it, and a frame
// around the area that the shapes must leave alone.
QImage underneath()
{
    QImage image(360, 280, QImage::Format_RGB32);
    image.fill(QColor(10, 14, 30));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(18, 24, 48));
    painter.drawEllipse(QPointF(180, 140), 120, 120);
    painter.setPen(QPen(QColor(60, 70, 100), 0, Qt::DashLine));
    painter.drawLine(0, 140, 360, 140);
    return image;
}

// A pixel at least two pixels from any edge of what is painted there.
bool flat(const QImage& image, int x, int y)
{
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (!image.rect().contains(x + dx, y + dy) || image.pixel(x + dx, y + dy) != image.pixel(x, y))
                return false;
    return true;
}

// Composited front to back or painted one by one, the shapes leave every
// pixel as QPainter painting them in order does, but for the smoothing at
// their edges and where an unsmoothed line steps; outside the area nothing
// changes.
TEST(StackedRaster, ComposedAndPaintedAsQPainterPaintsButForEdges)
{
    const Scene scenes[] = {
        {"deep: thousands of pockets and outlines", 3000, 2, 40, 8, 0},
        {"thin: a few large pockets", 25, 10, 80, 5, 0},
        {"side view dots", 3000, 2.5, 2.5, 0, 1},
        {"side view dots of four kinds, each over the one before", 2500, 2, 2.5, 0, 4},
        {"a few dots", 40, 2.5, 2.5, 0, 2},
        {"one disc", 1, 60, 60, 0, 0},
    };
    const QRect area(20, 20, 320, 240);
    const QImage below = underneath();
    for (const Scene& scene : scenes) {
        const StackedRaster stack = stackOf(scene, area);
        const QImage reference = paintedByQPainter(scene, area, underneath());
        QImage composed = underneath();
        stack.compose(composed, area);
        QImage painted = underneath();
        stack.paint(painted, area);
        for (const auto& [way, image] : {std::pair{"composed", &composed}, std::pair{"painted", &painted}}) {
            int differ = 0;
            int compared = 0;
            for (int y = 0; y < reference.height(); ++y)
                for (int x = 0; x < reference.width(); ++x) {
                    differ += reference.pixel(x, y) != image->pixel(x, y);
                    if (!area.contains(x, y)) {
                        ASSERT_EQ(image->pixel(x, y), below.pixel(x, y))
                            << scene.name << ", " << way << " at " << x << "," << y;
                    } else if (flat(reference, x, y)) {
                        ++compared;
                        ASSERT_EQ(QColor(image->pixel(x, y)), QColor(reference.pixel(x, y)))
                            << scene.name << ", " << way << " at " << x << "," << y;
                    }
                }
            // Small dots are edges nearly all over; still, most pixels agree.
            EXPECT_GT(compared, 1000) << scene.name;
            EXPECT_LT(differ, area.width() * area.height() * 2 / 5) << scene.name << ", " << way;
        }
    }
}

// Shapes wholly under a later opaque one leave no trace, however many; a
// faint outline on top lets what is below show through.
TEST(StackedRaster, WhatIsCoveredIsHiddenAndFaintLinesShowThrough)
{
    const QRect area(0, 0, 200, 200);
    StackedRaster stack;
    for (int i = 0; i < 20000; ++i)
        stack.addDisc({100.0 + i % 50, 100.0 - i % 37}, 5 + i % 30, qRgb(i % 256, 0, 255));
    stack.addDisc({100, 100}, 300, qRgb(205, 140, 60));
    stack.addOutline(QPolygonF({{10.5, 50.5}, {190.5, 50.5}, {190.5, 150.5}}), qRgba(255, 255, 255, 60));
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::black);
    stack.compose(image, area);
    EXPECT_EQ(QColor(image.pixel(5, 5)), QColor(205, 140, 60));
    EXPECT_EQ(QColor(image.pixel(199, 199)), QColor(205, 140, 60));
    // 60 of 255 of white over the pocket's colour.
    const QColor blended(image.pixel(100, 50));
    EXPECT_NEAR(blended.red(), 205 + (255 - 205) * 60 / 255, 1);
    EXPECT_NEAR(blended.green(), 140 + (255 - 140) * 60 / 255, 1);
    EXPECT_NEAR(blended.blue(), 60 + (255 - 60) * 60 / 255, 1);
    EXPECT_EQ(QColor(image.pixel(100, 49)), QColor(205, 140, 60));
    EXPECT_EQ(QColor(image.pixel(100, 51)), QColor(205, 140, 60));

    // Over nothing but the image, a faint line and a disc's smooth rim let it show.
    StackedRaster alone;
    alone.addOutline(QPolygonF({{10.5, 20.5}, {190.5, 20.5}, {100.5, 60.5}}), qRgba(255, 255, 255, 60));
    alone.addDisc({100.5, 100.5}, 10, qRgb(255, 255, 255));
    image.fill(QColor(0, 0, 200));
    alone.compose(image, area);
    // 60 of 255 of white over the blue: 200 * 195 / 255 + 60 = 212.9.
    EXPECT_EQ(QColor(image.pixel(100, 20)), QColor(60, 60, 213));
    EXPECT_EQ(QColor(image.pixel(100, 100)), Qt::white);
    // Half of the pixel at the rim, 10 pixels right of the centre.
    const QColor rim(image.pixel(110, 100));
    EXPECT_NEAR(rim.red(), 128, 2);
    EXPECT_NEAR(rim.blue(), 228, 2);
}

// The side view's dots, gathered colour by colour in a mask, come out as
// they do composited one by one (an outline that draws nothing makes the
// stack take that way), also the largest dots so gathered, eight pixels
// across, where the area's edge cuts them.
TEST(StackedRaster, DotsGatheredByColourComeOutAsCompositedOneByOne)
{
    // Wide enough for a row's marks to run from one word of them into the next.
    const QRect area(3, 5, 620, 200);
    for (const Scene& dots :
         {Scene{"dots of four kinds", 3000, 2, 2.5, 0, 4}, Scene{"the largest dots gathered", 3000, 3.2, 3.5, 0, 4}}) {
        StackedRaster nothing;
        nothing.addOutline(QPolygonF({{0, 0}, {620, 200}}), qRgba(255, 255, 255, 0));
        QImage gathered = underneath();
        stackOf(dots, area).compose(gathered, area);
        QImage composited = underneath();
        stackOf(dots, area, nothing).compose(composited, area);
        EXPECT_LE(largestDifference(gathered, composited), 2) << dots.name;
    }

    // Over black, gathered by colour and one by one (a faint outline keeps
    // them from being gathered), the same but for rounding: the gathered.
    const auto gatheredAsOneByOne = [](const StackedRaster& dots, const QRect& inside) {
        StackedRaster oneByOne = dots;
        oneByOne.addOutline(QPolygonF({{0, 0}, QPointF(inside.width(), inside.height())}), qRgba(255, 255, 255, 0));
        QImage gathered(inside.width(), inside.height(), QImage::Format_RGB32);
        gathered.fill(Qt::black);
        QImage composited = gathered;
        dots.compose(gathered, inside);
        oneByOne.compose(composited, inside);
        EXPECT_LE(largestDifference(gathered, composited), 2);
        return gathered;
    };

    // A row of eight pixels that the area's right edge cuts to seven leaves
    // the next row's first pixel, which a faint rim covers, alone.
    StackedRaster cut;
    cut.addDisc({13.125, 1.625}, 3.5, qRgb(255, 255, 255));
    cut.addDisc({-0.875, 2.5}, 1, qRgb(255, 255, 255));
    EXPECT_LT(qRed(gatheredAsOneByOne(cut, QRect(0, 0, 16, 4)).pixel(0, 2)), 64);

    // Dots far apart along a row, one of them across the 512th pixel,
    // where the marks of a row's eights run into a second word of them.
    StackedRaster apart;
    for (int k = 0; k <= 30; ++k)
        apart.addDisc({12.5 + 20 * k, 5.5}, 2.5, qRgb(205, 140, 60));
    EXPECT_EQ(gatheredAsOneByOne(apart, QRect(0, 0, 640, 11)).pixel(512, 5), qRgb(205, 140, 60));
}

// Deep stacks are composited in bands of rows after the shapes wholly under
// discs in front are passed over: every pixel, at the bands' edges, in the
// area's last short band, at the rims of covering discs and along the
// lines, comes out as painting the shapes one by one leaves it, but for
// rounding.
TEST(StackedRaster, ComposedDeepStacksComeOutAsPaintedOneByOne)
{
    struct Case {
        const char* name;
        QRect area;
        Scene scene;
    };
    const Case cases[] = {
        {"pockets and outlines", {0, 0, 320, 240}, {"", 3000, 4, 40, 8, 0}},
        {"large pockets, the last band short", {7, 5, 300, 203}, {"", 400, 10, 90, 3, 0}},
        {"a band's height and one row", {0, 0, 200, 33}, {"", 600, 4, 30, 5, 0}},
    };
    for (const Case& test : cases) {
        const StackedRaster stack = stackOf(test.scene, test.area);
        QImage composed = underneath();
        stack.compose(composed, test.area);
        QImage painted = underneath();
        stack.paint(painted, test.area);
        EXPECT_LE(largestDifference(composed, painted), 2) << test.name;
    }
}

// The shapes found hidden under discs in front add nothing: left out, the
// deep stack composites to the same pixels. A shape is hidden only under
// later discs, wholly: a faint outline with all its sides so.
TEST(StackedRaster, ShapesFoundHiddenAddNothing)
{
    const QRect area(0, 0, 320, 240);
    for (const Scene& deep :
         {Scene{"pockets and outlines", 3000, 4, 40, 8, 0}, Scene{"an outline every other pocket", 3000, 4, 40, 2, 0},
          Scene{"large pockets and outlines", 1500, 20, 60, 3, 0}}) {
        const StackedRaster stack = stackOf(deep, area);
        const std::vector<bool> hidden = stack.hiddenShapes(area);
        StackedRaster shown;
        std::size_t index = 0;
        int outlinesHidden = 0;
        forEachShape(
            deep, area,
            [&](QPointF centre, double radius, QRgb colour) {
                if (!hidden.at(index++))
                    shown.addDisc(centre, radius, colour);
            },
            [&](const QPolygonF& corners, QRgb colour) {
                if (hidden.at(index++))
                    ++outlinesHidden;
                else
                    shown.addOutline(corners, colour);
            });
        ASSERT_EQ(index, hidden.size()) << deep.name;
        const auto leftOut = std::count(hidden.begin(), hidden.end(), true);
        EXPECT_GT(leftOut, deep.discs / 3) << deep.name;
        EXPECT_LT(leftOut, static_cast<std::ptrdiff_t>(hidden.size()) - 100) << deep.name;
        EXPECT_GT(outlinesHidden, 0) << deep.name;
        QImage whole = underneath();
        stack.compose(whole, area);
        QImage withoutHidden = underneath();
        shown.compose(withoutHidden, area);
        EXPECT_EQ(largestDifference(whole, withoutHidden), 0) << deep.name;
    }

    const QPolygonF inside({{90, 90}, {110, 95}, {100, 110}});
    const QPolygonF reachingOut({{90, 90}, {180, 95}, {100, 110}});
    const struct {
        const char* name;
        std::vector<std::pair<QPointF, double>> discs;
        const QPolygonF* outline;
        std::vector<bool> hidden;
    } cases[] = {
        {"under a larger one in front", {{{100, 100}, 20}, {{102, 98}, 60}}, nullptr, {true, false}},
        {"in front of a larger one", {{{102, 98}, 60}, {{100, 100}, 20}}, nullptr, {false, false}},
        {"under two in front, each covering half",
         {{{100, 100}, 10}, {{84, 100}, 30}, {{116, 100}, 30}},
         nullptr,
         {true, false, false}},
        {"reaching past the area's edge, under one in front there",
         {{{316, 100}, 10}, {{320, 100}, 40}},
         nullptr,
         {true, false}},
        {"an outline under a disc in front", {{{100, 100}, 60}}, &inside, {true, false}},
        {"an outline with a side reaching out from under it", {{{100, 100}, 60}}, &reachingOut, {false, false}},
    };
    for (const auto& test : cases) {
        StackedRaster few;
        if (test.outline)
            few.addOutline(*test.outline, qRgba(255, 255, 255, 60));
        for (const auto& [centre, radius] : test.discs)
            few.addDisc(centre, radius, qRgb(255, 255, 255));
        EXPECT_EQ(few.hiddenShapes(area), test.hidden) << test.name;
    }
}

// Drawn in bands side by side on several threads, every way of drawing
// leaves each pixel exactly as drawing the area whole on one thread does.
TEST(StackedRaster, DrawnSideBySideAsOnOneThread)
{
    struct Case {
        const char* name;
        QRect area;
        Scene scene;
        bool composed;
    };
    const Case cases[] = {
        {"painted one by one, the last band short", {7, 5, 300, 203}, {"", 60, 4, 90, 3, 0}, false},
        {"composed in bands", {0, 3, 320, 241}, {"", 3000, 4, 40, 8, 0}, true},
        {"composed with small discs", {0, 0, 300, 200}, {"", 2000, 1, 3, 0, 0}, true},
        {"dots gathered by colour", {3, 5, 300, 203}, {"", 3000, 2, 2.5, 0, 4}, true},
    };
    for (const Case& test : cases) {
        const StackedRaster stack = stackOf(test.scene, test.area);
        const auto drawnOn = [&](int count) {
            const PictureThreads threads(count);
            QImage image = underneath();
            if (test.composed)
                stack.compose(image, test.area);
            else
                stack.paint(image, test.area);
            return image;
        };
        const QImage alone = drawnOn(1);
        for (const int count : {2, 3, 4})
            EXPECT_TRUE(drawnOn(count) == alone) << test.name << " on " << count << " threads";
    }
}

// Discs behind a large one that peek out around its smooth rim show there
// as painted one by one: what is passed over as hidden lies wholly under it.
TEST(StackedRaster, DiscsPeekingOutFromUnderOneInFrontShowThere)
{
    // Few of them lie wholly in the tiles at the rim, so many scenes.
    for (unsigned scene = 1; scene <= 20; ++scene) {
        std::mt19937 random(scene);
        std::uniform_real_distribution<double> angle(0, 6.2832);
        std::uniform_real_distribution<double> distance(77, 92);
        std::uniform_real_distribution<double> radius(3.6, 6);
        StackedRaster stack;
        const QPointF centre(130.3, 121.7);
        for (int i = 0; i < 400; ++i) {
            const double a = angle(random);
            const double d = distance(random);
            stack.addDisc(centre + QPointF(std::cos(a) * d, std::sin(a) * d), radius(random), qRgb(30, 60, 255));
        }
        stack.addDisc(centre, 80, qRgb(255, 255, 255));
        QImage composed(260, 250, QImage::Format_RGB32);
        composed.fill(qRgb(200, 0, 0));
        QImage painted = composed;
        stack.compose(composed, composed.rect());
        stack.paint(painted, painted.rect());
        EXPECT_LE(largestDifference(composed, painted), 2) << "scene " << scene;
    }
}

// Painted one by one, a disc that fills the whole area hides what lies
// under it, and one whose smooth rim only just reaches a corner does not.
TEST(StackedRaster, PaintedADiscFillingTheAreaHidesWhatIsUnder)
{
    const QRect area(0, 0, 100, 100);
    for (const auto& [radius, corner] : {std::pair{75.0, qRgb(255, 255, 255)}, std::pair{70.2, qRgb(238, 178, 178)}}) {
        StackedRaster stack;
        stack.addDisc({50, 50}, 200, qRgb(200, 0, 0));
        stack.addDisc({50, 50}, radius, qRgb(255, 255, 255));
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(Qt::black);
        stack.paint(image, area);
        // The corner pixel's centre lies 70 pixels from the disc's: 0.7 of
        // it is covered by the smaller disc's rim, the rest shows the red.
        EXPECT_EQ(QColor(image.pixel(0, 0)), QColor(corner)) << radius;
        EXPECT_EQ(QColor(image.pixel(50, 50)), Qt::white) << radius;
    }
}

// Faint outlines come out the same painted one by one or composited: each
// side without its last pixel, the next side's first.
TEST(StackedRaster, OutlinesPaintedAndComposedAlike)
{
    const QRect area(0, 0, 120, 90);
    StackedRaster stack;
    stack.addOutline(QPolygonF({{10.5, 10.5}, {110.2, 20.7}, {60.3, 85.1}, {5.5, 60.5}}), qRgba(255, 255, 255, 60));
    stack.addOutline(QPolygonF({{100.5, 5.5}, {20.5, 80.5}, {115.5, 70.5}}), qRgba(80, 170, 225, 90));
    QImage painted(120, 90, QImage::Format_RGB32);
    painted.fill(QColor(10, 14, 30));
    QImage composed = painted;
    stack.paint(painted, area);
    stack.compose(composed, area);
    EXPECT_EQ(painted, composed);
}

// A disc whose top lies under covering discs shows where it reaches out from under them.
TEST(StackedRaster, ADiscReachingOutFromUnderCoveredBlocksShowsThere)
{
    StackedRaster stack;
    stack.addDisc({128, 150}, 40, qRgb(80, 170, 225));
    stack.addDisc({64, 64}, 95, qRgb(205, 140, 60));
    stack.addDisc({192, 64}, 95, qRgb(205, 140, 60));
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(Qt::black);
    stack.compose(image, image.rect());
    EXPECT_EQ(QColor(image.pixel(128, 100)), QColor(205, 140, 60));
    EXPECT_EQ(QColor(image.pixel(128, 185)), QColor(80, 170, 225));
}

// A faint line that runs out from under covering discs shows from where it
// leaves them, also where it leaves within one stretch of covered pixels.
TEST(StackedRaster, ALineLeavingWhatCoversItShowsFromWhereItLeaves)
{
    struct Case {
        const char* name;
        int height;
        // Discs over the top: centre and radius.
        std::vector<std::pair<QPointF, double>> discs;
        // The line's second corner, and the columns where it shows.
        QPointF end;
        int firstColumn;
        int lastColumn;
    };
    const Case cases[] = {
        {"out of a covered block into an open one", 256, {{{64, 64}, 95}, {{192, 64}, 95}}, {250.5, 200.5}, 200, 249},
        // The area's last ten rows make a short tile and block: the line's
        // last pixels inside lie there, the rest past the edge.
        {"into the short last rows and past the edge", 250, {{{128, -5000}, 5241.6}}, {400.5, 396.6}, 243, 250},
        // Its last pixels lie on the first row of the second band of rows.
        {"onto the first row of a band", 256, {{{128, -5000}, 5020}}, {250.5, 32.5}, 200, 249},
    };
    const QRgb line = qRgba(255, 255, 255, 60);
    for (const Case& test : cases) {
        StackedRaster stack;
        stack.addOutline(QPolygonF({{10.5, 10.5}, test.end, {600.5, -300.5}}), line);
        // The line under the discs.
        for (const auto& [centre, radius] : test.discs)
            stack.addDisc(centre, radius, qRgb(205, 140, 60));
        QImage composed(256, test.height, QImage::Format_RGB32);
        composed.fill(Qt::black);
        stack.compose(composed, composed.rect());
        // Below the discs the line is drawn, one pixel a column: 60 of 255
        // of white over black.
        for (int x = test.firstColumn; x <= test.lastColumn; ++x) {
            const double y = 10.5 + (x + 0.5 - 10.5) * (test.end.y() - 10.5) / (test.end.x() - 10.5);
            if (y >= test.height)
                continue;
            int shown = 0;
            for (int row = 0; row < test.height; ++row)
                shown += composed.pixel(x, row) == qRgb(60, 60, 60);
            EXPECT_EQ(shown, 1) << test.name << ", column " << x;
        }
    }
}

}  // namespace
}  // namespace kestrune::test
