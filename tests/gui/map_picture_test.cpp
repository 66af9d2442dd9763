#include <QImage>
#include <QLabel>
#include <QSlider>

#include "app/frm_map_preview.h"
#include "app/map_picture.h"
#include "gui_fixture.h"
#include "support/plans.h"

namespace kestrune::test {
namespace {

MapPlan smallPlan()
{
    MapPlan plan = planFor(2, 100000, "Picture");
    plan.numAsteroidPockets = 2;
    plan.numAsteroidPocketSets = 1;
    plan.asteroidSetGroups.append(1);
    AsteroidPocket asteroids;
    asteroids.positions.append({50000, 0, 0});
    asteroids.positions.append({-50000, 0, 0});
    asteroids.radius = 8000;
    plan.asteroidPockets.append(asteroids);
    plan.numDustPockets = 1;
    plan.numDustPocketSets = 1;
    plan.numCenterDustPockets = 1;
    plan.dustSetGroups.append(1);
    DustPocket dust;
    dust.positions.append({0, -40000, 0});
    dust.radius = 6000;
    plan.dustPockets.append(dust);
    return plan;
}

TEST(MapPicture, PocketsShowTheirColourAtTheirCentreToScale)
{
    const MapPlan plan = smallPlan();
    const MapPicture picture(plan, 800);
    const QImage image = picture.draw();
    ASSERT_EQ(image.size(), QSize(800, 960));
    const auto pixel = [&](Single x, Single y) { return image.pixelColor(picture.topView(x, y).toPoint()); };
    EXPECT_EQ(pixel(50000, 0), MapPicture::asteroidColour());
    EXPECT_EQ(pixel(-50000, 0), MapPicture::asteroidColour());
    EXPECT_EQ(pixel(0, -40000), MapPicture::dustColour());
    // To scale: 8000 m across is about 31 pixels on this picture.
    EXPECT_EQ(pixel(50000, 6000), MapPicture::asteroidColour());
    EXPECT_NE(pixel(50000, 10000), MapPicture::asteroidColour());
    EXPECT_EQ(image.pixelColor(797, 2), MapPicture::background());
    image.save(QStringLiteral(KESTRUNE_SCREENSHOT_DIR "/map_picture_small.png"));
}

TEST(MapPicture, HeightIsShadedAndAnEmptyPlanDraws)
{
    MapPlan plan = smallPlan();
    plan.asteroidPockets.at(1).positions.at(1).z = 20000;
    plan.asteroidPockets.at(1).positions.at(2).z = -20000;
    const MapPicture picture(plan, 600);
    const QImage image = picture.draw();
    const QColor high = image.pixelColor(picture.topView(50000, 0).toPoint());
    const QColor low = image.pixelColor(picture.topView(-50000, 0).toPoint());
    EXPECT_GT(high.lightness(), MapPicture::asteroidColour().lightness());
    EXPECT_LT(low.lightness(), MapPicture::asteroidColour().lightness());

    MapPlan empty;
    const QImage blank = MapPicture(empty, 300).draw();
    EXPECT_EQ(blank.width(), 300);
    EXPECT_EQ(blank.pixelColor(299, 1), MapPicture::background());
}

class PreviewWindow : public GuiTest {};

TEST_F(PreviewWindow, OpensBesideTheWizardRedrawsAfterEachStepAndClosesWithIt)
{
    startMap(QStringLiteral("Seen"), QStringLiteral("4"));
    auto* preview = find<frmMapPreview>(QStringLiteral("frmMapPreview"));
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->frame()->windowTitle(), QStringLiteral("Map Preview"));
    auto* picture = preview->findChild<QLabel*>(QStringLiteral("picMap"));
    QImage shown = picture->pixmap().toImage();
    // Each step that places something changes the picture; the others leave it.
    const auto redrawn = [&] {
        settle();
        const QImage next = picture->pixmap().toImage();
        const bool changed = next != shown;
        shown = next;
        return changed;
    };
    doStep(1, 'D');
    EXPECT_TRUE(redrawn()) << "start positions";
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
