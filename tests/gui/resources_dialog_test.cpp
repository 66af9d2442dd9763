/*
 * Drives the resources dialog of step 3 with clicks, slides and typed keys, and checks both what
 * it shows and what it leaves in m_plan. The first fixture brings a new map to that dialog, and
 * the second goes on into the manual mode. Either mode ends in a continue button that asks about a
 * starting patch, so the answer has to be set before that click. No finishes the step, while yes
 * opens the patch dialog, whose OK finishes it.
 */
#include <QLabel>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>

#include "gui_fixture.h"

namespace kestrune::test {
namespace {

// Each test begins with the dialog open on a map started with 4, which the pocket counts below
// depend on. Steps 1 and 2 are done first, because only the current step's button is enabled.
class ResourcesDialog : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        startMap(QStringLiteral("Rich"), QStringLiteral("4"));
        doStep(1, 'R');
        doStep(2, 'N');
        click(QStringLiteral("cmdResources"));
    }
    // Null once the dialog has closed, which tests use to see that it has.
    QWidget* resources() const { return find(QStringLiteral("frmResources")); }
    // Needs the dialog open, as resources() is not checked for null. The result is null where no
    // child has that name and type, which is how a test shows that a button does not exist.
    template <typename T = QWidget>
    T* control(const QString& name) const
    {
        return resources()->findChild<T*>(name);
    }
    void clickResources(const char* name) { clickIn(QStringLiteral("frmResources"), QString::fromLatin1(name)); }
    void slideResources(const char* name, int value)
    {
        slide(QStringLiteral("frmResources"), QString::fromLatin1(name), value);
    }
    // This and enabled() stop short of the dialog itself: they go by the control and the widgets
    // between, even while the whole window is disabled under another dialog. The named control has
    // to exist.
    bool shown(const char* name) const { return control(QString::fromLatin1(name))->isVisibleTo(resources()); }
    bool enabled(const char* name) const { return control(QString::fromLatin1(name))->isEnabledTo(resources()); }
    // Takes the automatic mode through its first stage. The order matters: the sliders are
    // disabled until the mode is chosen, and cmdContinue locks them again and brings up the pocket
    // rows.
    void budget(int total, int asteroidPercent)
    {
        clickResources("optAutomatic");
        slideResources("sldTotalRUs", total);
        slideResources("sldPercentAsteroids", asteroidPercent);
        clickResources("cmdContinue");
    }
};

TEST_F(ResourcesDialog, OpensWithOnlyTheModeChoice)
{
    EXPECT_FALSE(wizard()->frame()->isEnabled());
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("txtTotalRUs"))->text(), QStringLiteral("200000"));
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("txtAsteroidpct"))->text(), QStringLiteral("0"));
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("txtDustCloudpct"))->text(), QStringLiteral("100"));
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("txtNumAsteroidPockets"))->text(), QStringLiteral("1"));
    EXPECT_TRUE(enabled("optAutomatic"));
    EXPECT_TRUE(enabled("optManual"));
    EXPECT_FALSE(control<QRadioButton>(QStringLiteral("optAutomatic"))->isChecked());
    // The controls in this list wait, disabled, for a mode to be chosen; those in the next belong
    // to later stages and are hidden altogether.
    for (const char* name :
         {"sldTotalRUs", "cmdContinue", "cmdAddAst", "cmdCenterDust", "cmdContinue3", "cmdHelp(0)", "cmdHelp(1)"})
        EXPECT_FALSE(enabled(name)) << name;
    for (const char* name :
         {"lblNumAsteroidPockets", "sldNumDustPockets", "Label3", "optAst(0)", "optDust(2)", "cmdContinue2"})
        EXPECT_FALSE(shown(name)) << name;
    // Range, small and large step, tick interval and start of each slider.
    const std::tuple<const char*, int, int, int, int, int, int> sliders[] = {
        {"sldTotalRUs", 200000, 3000000, 20000, 50000, 100000, 200000},
        {"sldPercentAsteroids", 0, 100, 1, 5, 5, 0},
        {"sldNumAsteroidPockets", 1, 120, 1, 5, 5, 1},
        {"sldNumDustPockets", 1, 120, 1, 5, 5, 1},
    };
    for (const auto& [name, low, high, small, large, tick, start] : sliders) {
        const auto* slider = control<QSlider>(QString::fromLatin1(name));
        EXPECT_EQ(std::tuple(slider->minimum(), slider->maximum(), slider->singleStep(), slider->pageStep(),
                             slider->tickInterval(), slider->value()),
                  std::tuple(low, high, small, large, tick, start))
            << name;
    }
    EXPECT_TRUE(control<QRadioButton>(QStringLiteral("optAst(2)"))->isChecked());
    EXPECT_TRUE(control<QRadioButton>(QStringLiteral("optDust(2)"))->isChecked());
    EXPECT_EQ(m_plan.centerAsteroidRadius, 1000.0f);
    EXPECT_EQ(m_plan.centerDustRadius, 1000.0f);
    // The expected left edge puts a third of the window left of the area's middle: an area 900
    // wide and a window 600 wide give 450 - 200 = 250.
    const auto* frame = qobject_cast<QMdiSubWindow*>(resources()->parentWidget());
    const QSize client = m_main->area()->viewport()->size();
    // Where the client area has scrolled since, the window went with it.
    EXPECT_EQ(frame->x() + m_main->area()->horizontalScrollBar()->value(), client.width() / 2 - frame->width() / 3);
    screenshot(resources(), QStringLiteral("resources_dialog"));
}

TEST_F(ResourcesDialog, AutomaticLocksTheModeAndSharesTheBudget)
{
    clickResources("optAutomatic");
    EXPECT_FALSE(enabled("optAutomatic"));
    EXPECT_FALSE(enabled("optManual"));
    EXPECT_FALSE(enabled("cmdAddAst"));
    // 37 percent of 2980000 is 1102600, and the dust gets the other 63 percent, 1877400.
    slideResources("sldTotalRUs", 2980000);
    slideResources("sldPercentAsteroids", 37);
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("txtAsteroidpct"))->text(), QStringLiteral("37"));
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("txtDustCloudpct"))->text(), QStringLiteral("63"));
    clickResources("cmdContinue");
    EXPECT_FALSE(enabled("sldPercentAsteroids"));

    // Both rows, each kind with its own pocket count and size class.
    slideResources("sldNumAsteroidPockets", 9);
    slideResources("sldNumDustPockets", 6);
    clickResources("optAst(0)");
    clickResources("optDust(1)");
    // The question about the patch comes up during the next click, so its answer is lined up
    // first.
    m_boxes->setNextAnswer(false);
    clickResources("cmdContinue2");
    EXPECT_FLOAT_EQ(m_plan.totalRUs, 2980000);
    EXPECT_FLOAT_EQ(m_plan.asteroidRUs, 1102600);
    EXPECT_FLOAT_EQ(m_plan.dustRUs, 1877400);
    EXPECT_EQ(m_plan.numAsteroidPockets, 9);
    EXPECT_EQ(m_plan.numDustPockets, 6);
    EXPECT_EQ(m_plan.asteroidSizeClass, 0);
    EXPECT_EQ(m_plan.dustSizeClass, 1);
    // The centre counts match what is left when the pockets are shared among four: 9 leaves 1 and
    // 6 leaves 2. In the tests below, 10 dust pockets leave 2 and 8 asteroid pockets leave none.
    EXPECT_EQ(m_plan.numCenterAsteroidPockets, 1);
    EXPECT_EQ(m_plan.numCenterDustPockets, 2);
}

TEST_F(ResourcesDialog, AllToDustShowsOnlyTheDustRow)
{
    budget(1000000, 0);
    EXPECT_FALSE(enabled("sldTotalRUs"));
    EXPECT_FALSE(enabled("cmdContinue"));
    EXPECT_TRUE(enabled("cmdContinue2"));
    EXPECT_TRUE(enabled("cmdHelp(1)"));
    EXPECT_FALSE(shown("lblNumAsteroidPockets"));
    EXPECT_FALSE(shown("optAst(0)"));
    EXPECT_TRUE(shown("sldNumDustPockets"));
    EXPECT_TRUE(enabled("sldNumDustPockets"));
    EXPECT_EQ(control<QLabel>(QStringLiteral("lblNumDustPockets"))->text(), QStringLiteral("Number of Dust Pockets"));
    slideResources("sldNumDustPockets", 10);
    clickResources("optDust(0)");
    screenshot(resources(), QStringLiteral("resources_dialog_pockets"));
    m_boxes->setNextAnswer(false);
    clickResources("cmdContinue2");
    EXPECT_EQ(lastBox().text, QStringLiteral("Starting Resource Patch?"));
    EXPECT_EQ(lastBox().title, QStringLiteral("Starting RUs"));
    EXPECT_FLOAT_EQ(m_plan.dustRUs, 1000000);
    EXPECT_EQ(m_plan.asteroidRUs, 0.0f);
    // The hidden asteroid slider still starts at 1, so the count has to follow the share of the
    // budget and not the slider alone.
    EXPECT_EQ(m_plan.numAsteroidPockets, 0);
    EXPECT_EQ(m_plan.numDustPockets, 10);
    EXPECT_EQ(m_plan.dustSizeClass, 0);
    EXPECT_EQ(m_plan.numCenterDustPockets, 2);
    // Answering no ends the step within that one click.
    EXPECT_EQ(resources(), nullptr);
    EXPECT_EQ(enabledStep(), 4);
    EXPECT_TRUE(wizard()->frame()->isEnabled());
}

TEST_F(ResourcesDialog, AllToAsteroidsAndAStartPatch)
{
    budget(3000000, 100);
    EXPECT_TRUE(shown("sldNumAsteroidPockets"));
    EXPECT_FALSE(shown("txtNumDustPockets"));
    slideResources("sldNumAsteroidPockets", 8);
    m_boxes->setNextAnswer(true);
    clickResources("cmdContinue2");

    // With yes the step is not over: step 3 stays current and the wizard disabled until the patch
    // dialog's own OK.
    QWidget* patch = find(QStringLiteral("frmStartRUs"));
    ASSERT_NE(patch, nullptr);
    EXPECT_EQ(enabledStep(), 3);
    EXPECT_FALSE(wizard()->frame()->isEnabled());
    auto* box1 = patch->findChild<QLineEdit*>(QStringLiteral("txtNumAst1"));
    auto* box3 = patch->findChild<QLineEdit*>(QStringLiteral("txtNumAst3"));
    EXPECT_EQ(box1->text(), QStringLiteral("0"));
    box1->clear();
    // The letter and the point are not taken, and the 9 finds two digits already in the box, so 37
    // is left.
    QTest::keyClicks(box1, QStringLiteral("3x7.9"));
    EXPECT_EQ(box1->text(), QStringLiteral("37"));
    // An empty box is stored as 0, as startPatchRocks.at(3) shows below.
    box3->clear();
    screenshot(patch, QStringLiteral("start_patch_dialog"));
    clickIn(QStringLiteral("frmStartRUs"), QStringLiteral("cmdOK"));
    // The step is done, and made, once the patch is given.
    EXPECT_EQ(m_plan.numAsteroidPockets, 8);
    EXPECT_EQ(m_plan.numDustPockets, 0);
    EXPECT_EQ(m_plan.asteroidSizeClass, 2);
    EXPECT_EQ(m_plan.numCenterAsteroidPockets, 0);
    // The rocks are indexed by the number in the box's name, from 1, while the patch centres are
    // indexed from 0. The first centre lies 7000 below the first start position in x.
    EXPECT_EQ(m_plan.startPatchRocks.at(1), 37);
    EXPECT_EQ(m_plan.startPatchRocks.at(3), 0);
    ASSERT_EQ(m_plan.startPatchCenters.size(), 4u);
    EXPECT_FLOAT_EQ(m_plan.startPatchCenters[0].x, m_plan.startPositions[0].x - 7000);
    EXPECT_EQ(enabledStep(), 4);
    EXPECT_TRUE(wizard()->frame()->isEnabled());
}

// Goes on from ResourcesDialog with the manual mode chosen, so the add and centre buttons can be
// pressed. A dialog they open is found by name, and it must be open before box() or retype() is
// called for it.
class ManualResources : public ResourcesDialog {
protected:
    void SetUp() override
    {
        ResourcesDialog::SetUp();
        clickResources("optManual");
    }
    QWidget* typeDialog(const char* name) const { return find(QString::fromLatin1(name)); }
    QLineEdit* box(const char* dialog, const char* name) const
    {
        return typeDialog(dialog)->findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    // Types into a box after emptying it, as a user selecting its text would.
    void retype(const char* dialog, const char* name, const QString& text)
    {
        box(dialog, name)->clear();
        QTest::keyClicks(box(dialog, name), text);
    }
};

TEST_F(ManualResources, AddOpensANewTypeAndTheSixteenthIsRefused)
{
    EXPECT_TRUE(enabled("cmdAddAst"));
    EXPECT_FALSE(enabled("optAutomatic"));
    // Types are numbered from 1. Each is given its own number as its rocks, so the type opened
    // again later can be recognised by its 3.
    for (int n = 1; n <= 15; ++n) {
        clickResources("cmdAddAst");
        ASSERT_NE(typeDialog("frmAsteroidData"), nullptr) << n;
        // The resources window is locked while a type is edited. enabled() would not notice this,
        // so the window itself is asked.
        EXPECT_FALSE(resources()->parentWidget()->isEnabled());
        if (n == 1) {
            EXPECT_EQ(box("frmAsteroidData", "txtAsteroid0")->text(), QStringLiteral("0"));
            EXPECT_EQ(box("frmAsteroidData", "txtPocketSize")->text(), QStringLiteral("1000"));
            screenshot(typeDialog("frmAsteroidData"), QStringLiteral("asteroid_type_dialog"));
        }
        retype("frmAsteroidData", "txtNumRocks", QString::number(n));
        clickIn(QStringLiteral("frmAsteroidData"), QStringLiteral("cmdOK"));
        EXPECT_TRUE(resources()->parentWidget()->isEnabled());
        EXPECT_EQ(m_plan.asteroidPocketTypes.at(static_cast<std::size_t>(n)).rocks, n);
    }
    // An earlier type's button opens that type.
    clickResources("cmdAstPocketType(3)");
    EXPECT_EQ(box("frmAsteroidData", "txtNumRocks")->text(), QStringLiteral("3"));
    clickIn(QStringLiteral("frmAsteroidData"), QStringLiteral("cmdOK"));
    auto* last = control<QPushButton>(QStringLiteral("cmdAstPocketType(15)"));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->text(), QStringLiteral("Type 15"));
    // Positions count in 1440ths of an inch, the first button at 400 and each next one 300 lower.
    // The fifteenth is at 400 + 300 * 14 = 4600, which at 96 dpi is 306 pixels, the fraction cut
    // off.
    const int dpi = m_main->logicalDpiX();
    EXPECT_EQ(last->y(), (400 + 300 * 14) * dpi / 1440);
    screenshot(resources(), QStringLiteral("resources_dialog_manual"));

    // The sixteenth add raises one message and changes nothing else: no dialog, no button and
    // still fifteen types.
    const std::size_t boxesBefore = m_boxes->shown.size();
    clickResources("cmdAddAst");
    EXPECT_EQ(m_boxes->shown.size(), boxesBefore + 1);
    EXPECT_EQ(lastBox().text, QStringLiteral("That's enough"));
    EXPECT_EQ(lastBox().title, QString());
    EXPECT_EQ(typeDialog("frmAsteroidData"), nullptr);
    EXPECT_EQ(m_plan.asteroidPocketTypes.size(), 15u);
    EXPECT_EQ(control(QStringLiteral("cmdAstPocketType(16)")), nullptr);

    // Asteroid types at their limit do not keep a dust type from being added.
    clickResources("cmdAddDust");
    EXPECT_NE(typeDialog("frmDustCloudData"), nullptr);
}

TEST_F(ManualResources, TypeDialogsWriteTheirBoxesBack)
{
    clickResources("cmdAddAst");
    // 07 is read as 7, the cleared box as 0, and -1x2 keeps its digits alone and becomes 12. Each
    // weight lands at the index in its box's name.
    retype("frmAsteroidData", "txtAsteroid1", QStringLiteral("07"));
    box("frmAsteroidData", "txtAsteroid0")->clear();
    retype("frmAsteroidData", "txtNumRocks", QStringLiteral("-1x2"));
    retype("frmAsteroidData", "txtNumSubSets", QStringLiteral("2"));
    slide(QStringLiteral("frmAsteroidData"), QStringLiteral("sldPocketSize"), 5000);
    clickIn(QStringLiteral("frmAsteroidData"), QStringLiteral("cmdOK"));
    const AsteroidPocketType& type = m_plan.asteroidPocketTypes.at(1);
    EXPECT_EQ(type.mix, (AsteroidMix{0, 7, 0, 0, 0}));
    EXPECT_EQ(type.rocks, 12);
    EXPECT_EQ(type.groups, 2);
    EXPECT_EQ(type.radius, 5000.0f);

    // Opened again: the stored radius in the box, the slider back at 1000.
    clickResources("cmdAstPocketType(1)");
    EXPECT_EQ(box("frmAsteroidData", "txtPocketSize")->text(), QStringLiteral("5000"));
    EXPECT_EQ(typeDialog("frmAsteroidData")->findChild<QSlider*>(QStringLiteral("sldPocketSize"))->value(), 1000);
    EXPECT_EQ(box("frmAsteroidData", "txtAsteroid1")->text(), QStringLiteral("7"));
    // OK with nothing touched must store the same type again, so the radius has to stay at the
    // 5000 in its box and not fall back to the slider's 1000.
    clickIn(QStringLiteral("frmAsteroidData"), QStringLiteral("cmdOK"));
    EXPECT_EQ(m_plan.asteroidPocketTypes.at(1), type);

    clickResources("cmdAddDust");
    EXPECT_NE(typeDialog("frmDustCloudData")->findChild<QLabel*>(QStringLiteral("Label8")), nullptr);
    retype("frmDustCloudData", "txtDust3", QStringLiteral("40"));
    retype("frmDustCloudData", "txtNumClouds", QStringLiteral("9"));
    screenshot(typeDialog("frmDustCloudData"), QStringLiteral("dust_type_dialog"));
    clickIn(QStringLiteral("frmDustCloudData"), QStringLiteral("cmdOK"));
    EXPECT_EQ(m_plan.dustPocketTypes.at(1).mix, (DustMix{0, 0, 0, 40}));
    EXPECT_EQ(m_plan.dustPocketTypes.at(1).clouds, 9);
}

TEST_F(ManualResources, CenterDialogsStartAtZeroAndKeepWhatOkStored)
{
    clickResources("cmdCenterAst");
    EXPECT_EQ(typeDialog("frmCenterAsteroids")->parentWidget()->windowTitle(),
              QStringLiteral("Center Asteroids (Middle of Map)"));
    EXPECT_EQ(box("frmCenterAsteroids", "txtAsteroid4")->text(), QStringLiteral("0"));
    EXPECT_EQ(box("frmCenterAsteroids", "txtNumRocks")->text(), QStringLiteral("0"));
    EXPECT_EQ(box("frmCenterAsteroids", "txtPocketSize")->text(), QStringLiteral("1000"));
    retype("frmCenterAsteroids", "txtAsteroid2", QStringLiteral("3"));
    retype("frmCenterAsteroids", "txtNumRocks", QStringLiteral("5"));
    slide(QStringLiteral("frmCenterAsteroids"), QStringLiteral("sldPocketSize"), 7000);
    screenshot(typeDialog("frmCenterAsteroids"), QStringLiteral("center_asteroids_dialog"));
    clickIn(QStringLiteral("frmCenterAsteroids"), QStringLiteral("cmdOK"));
    EXPECT_EQ(m_plan.centerAsteroidMix, (AsteroidMix{0, 0, 3, 0, 0}));
    EXPECT_EQ(m_plan.centerAsteroidRocks, 5);
    EXPECT_EQ(m_plan.centerAsteroidRadius, 7000.0f);

    clickResources("cmdCenterDust");
    retype("frmCenterDust", "txtNumClouds", QStringLiteral("x1y2"));
    retype("frmCenterDust", "txtDust0", QStringLiteral("4"));
    screenshot(typeDialog("frmCenterDust"), QStringLiteral("center_dust_dialog"));
    clickIn(QStringLiteral("frmCenterDust"), QStringLiteral("cmdOK"));
    EXPECT_EQ(m_plan.centerDustClouds, 12);

    // Opened again, the dialog shows the stored values and not the zeros and the 1000 it began
    // with.
    clickResources("cmdCenterAst");
    EXPECT_EQ(box("frmCenterAsteroids", "txtPocketSize")->text(), QStringLiteral("7000"));
    EXPECT_EQ(box("frmCenterAsteroids", "txtAsteroid2")->text(), QStringLiteral("3"));
    clickIn(QStringLiteral("frmCenterAsteroids"), QStringLiteral("cmdOK"));

    // With no type at all, the centre pockets alone reach the map.
    m_boxes->setNextAnswer(false);
    clickResources("cmdContinue3");
    // The centre pockets count as one set of each kind though no type was added. Without them both
    // counts are 0, as the last test shows.
    EXPECT_EQ(m_plan.numAsteroidPocketSets, 1);
    EXPECT_EQ(m_plan.numCenterAsteroidPockets, 1);
    EXPECT_EQ(m_plan.numDustPocketSets, 1);
    EXPECT_EQ(enabledStep(), 4);
}

TEST_F(ManualResources, ContinueTakesTypesAndPlacesThemAfterThePatchQuestion)
{
    clickResources("cmdAddAst");  // left as added: passed over
    clickIn(QStringLiteral("frmAsteroidData"), QStringLiteral("cmdOK"));
    clickResources("cmdAddAst");
    for (const char* weight : {"txtAsteroid0", "txtAsteroid1", "txtAsteroid2", "txtAsteroid3", "txtAsteroid4"})
        retype("frmAsteroidData", weight, QStringLiteral("1"));
    retype("frmAsteroidData", "txtNumSubSets", QStringLiteral("2"));
    clickIn(QStringLiteral("frmAsteroidData"), QStringLiteral("cmdOK"));

    m_boxes->setNextAnswer(true);
    clickResources("cmdContinue3");
    EXPECT_EQ(resources(), nullptr);
    // The resources dialog is already gone while the patch dialog waits, yet step 3 stays current
    // until its OK. The placed pockets are read after that.
    ASSERT_NE(find(QStringLiteral("frmStartRUs")), nullptr);
    EXPECT_EQ(enabledStep(), 3);
    clickIn(QStringLiteral("frmStartRUs"), QStringLiteral("cmdOK"));
    EXPECT_EQ(enabledStep(), 4);
    // Two types were added but one set comes out, numbered 1 although it was the second type. Its
    // 2 groups give 8 pockets, four to a group, matching the 4 the map was started with.
    EXPECT_EQ(m_plan.numAsteroidPocketSets, 1);
    EXPECT_EQ(m_plan.numAsteroidPockets, 8);
    EXPECT_EQ(m_plan.asteroidPockets.at(1).positions.size(), 8u);
}

TEST_F(ManualResources, ContinueWithoutTypesMakesNoSets)
{
    // With neither types nor centre pockets the step can still be finished, and the plan then
    // holds no sets of either kind.
    m_boxes->setNextAnswer(false);
    clickResources("cmdContinue3");
    EXPECT_EQ(m_plan.numAsteroidPockets, 0);
    EXPECT_EQ(m_plan.numDustPockets, 0);
    EXPECT_EQ(m_plan.numAsteroidPocketSets, 0);
    EXPECT_EQ(m_plan.numDustPocketSets, 0);
    EXPECT_EQ(enabledStep(), 4);
}

}  // namespace
}  // namespace kestrune::test
