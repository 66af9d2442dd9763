/*
 * Drives the map size and starting ships dialogs through their widgets, then checks the texts
 * shown, the message boxes raised and the values stored in m_plan. Each fixture starts a map and
 * opens its dialog in SetUp, so a test begins with the form open. Widgets are mostly looked up by
 * name again at each use, because rows come and go and a null result is how a test sees that a row
 * or form is gone.
 */
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QSlider>
#include <QTest>

#include "gui_fixture.h"

namespace kestrune::test {
namespace {

// The base SetUp runs first, since starting the map and clicking the button need what it prepares.
class MapSizeDialog : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        startMap(QStringLiteral("Sized"), QStringLiteral("4"));
        click(QStringLiteral("cmdMapSize"));
    }
    QString box(const char* name) const { return find<QLineEdit>(QString::fromLatin1(name))->text(); }
};

TEST_F(MapSizeDialog, StartsAtTheGamesLargeMapAndStoresIt)
{
    EXPECT_EQ(box("txtXsize"), QStringLiteral("135000"));
    EXPECT_EQ(box("txtYSize"), QStringLiteral("135000"));
    EXPECT_EQ(box("txtZSize"), QStringLiteral("30000"));
    EXPECT_EQ(box("txt3DPlay"), QStringLiteral("100"));
    // Each entry holds the slider's lowest and highest value, then its single step and its page
    // step.
    const std::tuple<const char*, int, int, int, int> sliders[] = {{"sldrXsize", 50000, 200000, 5000, 10000},
                                                                   {"sldrZsize", 10000, 100000, 100, 1000},
                                                                   {"sld3DPlay", 0, 100, 1, 5}};
    for (const auto& [name, low, high, small, large] : sliders) {
        auto* slider = find<QSlider>(QString::fromLatin1(name));
        EXPECT_EQ(slider->minimum(), low);
        EXPECT_EQ(slider->maximum(), high);
        EXPECT_EQ(slider->singleStep(), small);
        EXPECT_EQ(slider->pageStep(), large);
        EXPECT_TRUE(find<QLineEdit>(QStringLiteral("txtXsize"))->isReadOnly());
    }
    screenshot(find(QStringLiteral("frmMapSize")), QStringLiteral("map_size_dialog"));
    clickIn(QStringLiteral("frmMapSize"), QStringLiteral("cmdOK"));
    EXPECT_EQ(m_plan.universeSizeX, 135000.0f);
    EXPECT_EQ(m_plan.universeSizeY, 135000.0f);
    EXPECT_EQ(m_plan.universeSizeZ, 30000.0f);
    // The box shows a percentage and the plan holds a fraction: 100 is stored as 1.0, and 0 in the
    // next test as 0.0.
    EXPECT_EQ(m_plan.verticalSpread, 1.0f);
    // A full circle shared by the 4 given to startMap: 360 / 4 = 90.
    EXPECT_EQ(m_plan.playerAngleStep, 90.0f);
    // The first start position must lie beyond 0.80 * 135000 = 108000 along x, so it follows the
    // size chosen here.
    EXPECT_GT(m_plan.startPositions[0].x, 0.80f * 135000);
    EXPECT_EQ(find(QStringLiteral("frmMapSize")), nullptr);
}

// Only the X slider is moved for the two sizes, so 80000 must reach the Y box and, after OK, the
// stored Y size.
TEST_F(MapSizeDialog, TheXSliderDrivesBothXAndY)
{
    slide(QStringLiteral("frmMapSize"), QStringLiteral("sldrXsize"), 80000);
    slide(QStringLiteral("frmMapSize"), QStringLiteral("sldrZsize"), 23000);
    slide(QStringLiteral("frmMapSize"), QStringLiteral("sld3DPlay"), 0);
    EXPECT_EQ(box("txtXsize"), QStringLiteral("80000"));
    EXPECT_EQ(box("txtYSize"), QStringLiteral("80000"));
    EXPECT_EQ(box("txtZSize"), QStringLiteral("23000"));
    EXPECT_EQ(box("txt3DPlay"), QStringLiteral("0"));
    clickIn(QStringLiteral("frmMapSize"), QStringLiteral("cmdOK"));
    EXPECT_EQ(m_plan.universeSizeY, 80000.0f);
    EXPECT_EQ(m_plan.verticalSpread, 0.0f);
}

// Step 1 is done before the ships button is clicked. The dialog belongs to step 2: enabledStep()
// stays at 2 while OK is refused and becomes 3 once the fleet is stored.
class FleetDialog : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        startMap(QStringLiteral("Fleet"), QStringLiteral("4"));
        doStep(1, 'R');
        click(QStringLiteral("cmdStartShips"));
    }
    // The type must match a list entry exactly, since first() needs at least one match.
    void add(const char* type)
    {
        auto* list = find<QListWidget>(QStringLiteral("lstShips"));
        list->setCurrentItem(list->findItems(QString::fromLatin1(type), Qt::MatchExactly).first());
        clickIn(QStringLiteral("frmStartships"), QStringLiteral("cmdAdd"));
    }
    // Added rows count from 1; index 0 is a hidden row that is there from the start. The result is
    // null when there is no such row, which the tests use to check removals.
    QLabel* rowLabel(int i) const { return find<QLabel>(QStringLiteral("lblNewShip(%1)").arg(i)); }
    QLineEdit* rowCount(int i) const { return find<QLineEdit>(QStringLiteral("txtNumShips(%1)").arg(i)); }
    void ok() { clickIn(QStringLiteral("frmStartships"), QStringLiteral("Command1")); }
};

TEST_F(FleetDialog, ListsTheCatalogueAndRefusesADuplicate)
{
    auto* list = find<QListWidget>(QStringLiteral("lstShips"));
    // Stops the test here on a wrong count, because item(22) below is the last of 23 entries.
    ASSERT_EQ(list->count(), 23);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("sRecon"));
    EXPECT_EQ(list->item(22)->text(), QStringLiteral("bHeavyCruiser"));
    EXPECT_FALSE(find(QStringLiteral("txtNumShips(0)"))->isVisible());
    add("sRecon");
    EXPECT_EQ(rowLabel(1)->toolTip(), QStringLiteral("Double click to remove"));
    // No widget has the focus while the window is not active, so that is accepted too.
    EXPECT_TRUE(rowCount(1)->hasFocus() || QApplication::focusWidget() == nullptr);
    add("sRecon");
    EXPECT_EQ(lastBox().text, QStringLiteral("You already selected that ship"));
    EXPECT_EQ(lastBox().title, QStringLiteral("Oops!"));
    EXPECT_EQ(lastBox().icon, MessageBox::Icon::None);
    // The refused duplicate neither makes a second row nor raises the stored number of types.
    EXPECT_EQ(rowLabel(2), nullptr);
    EXPECT_EQ(m_plan.numStartShipTypes, 1);

    // A double click on a list item adds as the button does.
    list->setCurrentRow(15);
    emit list->itemDoubleClicked(list->item(15));
    settle();
    EXPECT_EQ(rowLabel(2)->text(), QStringLiteral("bInterceptor"));
}

TEST_F(FleetDialog, CountBoxesTakeTwoDigitsAndRemovingMovesRowsUp)
{
    add("sRecon");
    add("sWorker");
    add("bInterceptor");
    QTest::keyClicks(rowCount(1), QStringLiteral("3"));
    // Only digits are taken, and at most two: the letter, the minus sign and the point are
    // dropped, 1 and 2 stay, and the 5 no longer fits.
    QTest::keyClicks(rowCount(2), QStringLiteral("a-1.25"));
    QTest::keyClicks(rowCount(3), QStringLiteral("07"));
    EXPECT_EQ(rowCount(2)->text(), QStringLiteral("12"));
    screenshot(find(QStringLiteral("frmStartships")), QStringLiteral("starting_ships_dialog"));

    // Names and counts must move up together: sWorker takes its 12 along to row 1, and
    // bInterceptor becomes row 2.
    QTest::mouseDClick(rowLabel(1), Qt::LeftButton);
    settle();
    EXPECT_EQ(rowLabel(1)->text(), QStringLiteral("sWorker"));
    EXPECT_EQ(rowCount(1)->text(), QStringLiteral("12"));
    EXPECT_EQ(rowLabel(2)->text(), QStringLiteral("bInterceptor"));
    EXPECT_EQ(rowLabel(3), nullptr);
    // A double click on the hidden row's label must not remove anything.
    QTest::mouseDClick(find<QLabel>(QStringLiteral("lblNewShip(0)")), Qt::LeftButton);
    EXPECT_NE(rowLabel(2), nullptr);

    ok();
    ASSERT_EQ(m_plan.numStartShipTypes, 2);
    // Every start position gets the same fleet, in row order, and the typed "07" is stored as the
    // number 7.
    for (const StartPosition& start : m_plan.startPositions) {
        EXPECT_EQ(start.shipTypes, (std::vector<std::string>{"sWorker", "bInterceptor"}));
        EXPECT_EQ(start.shipCounts, (std::vector<Integer>{12, 7}));
    }
    EXPECT_EQ(enabledStep(), 3);
}

// Tab goes down the count boxes in the order the rows were added, then to OK.
TEST_F(FleetDialog, TabGoesDownTheCountsThenToOk)
{
    add("sRecon");
    add("bInterceptor");
    add("sWorker");
    auto* ok = find<QPushButton>(QStringLiteral("Command1"));
    rowCount(1)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), rowCount(2));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), rowCount(3));
    // From the last count Tab leaves the rows for the OK button, and Shift+Tab leads back to that
    // same count.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), ok);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), rowCount(3));
}

// After a removal the rows that moved up show their whole names, none is
// left marked, and the keyboard is on the row now in the removed one's place
// (the one above where the last went).
TEST_F(FleetDialog, RemovingARowKeepsNamesWholeAndTheFocusNearby)
{
    for (const char* type : {"sRecon", "sWorker", "bInterceptor", "sDreadnought"})
        add(type);
    struct Case {
        const char* way;
        int row;
        std::vector<QString> left;
        int focused;
    };
    // The cases run in order on one dialog, each starting from the rows the one before left: four
    // rows become three, two, one and none. A `focused` of 0 means the keyboard goes back to the
    // ship list.
    const Case cases[] = {
        {"double click", 1, {"sWorker", "bInterceptor", "sDreadnought"}, 1},
        {"Delete", 2, {"sWorker", "sDreadnought"}, 2},
        {"Delete on the last row", 2, {"sWorker"}, 1},
        {"Delete on the only row", 1, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        // Hovering turns a label red, so the pointer is put on the row first; the check for black
        // below then shows that the mark does not pass to a row that moved up.
        QTest::mouseMove(rowLabel(c.row));
        // Only the first case removes row 1 with three rows left, so it alone takes the double
        // click; the last one also removes row 1 but leaves none.
        if (c.row == 1 && c.left.size() == 3) {
            QTest::mouseDClick(rowLabel(c.row), Qt::LeftButton);
        } else {
            rowCount(c.row)->setFocus();
            press(Qt::Key_Delete);
        }
        settle();
        for (std::size_t i = 1; i <= c.left.size(); ++i) {
            QLabel* label = rowLabel(static_cast<int>(i));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), c.left[i - 1]);
            EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString() << " is cut";
            EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::black));
        }
        EXPECT_EQ(rowLabel(static_cast<int>(c.left.size()) + 1), nullptr);
        EXPECT_EQ(focusName(),
                  c.focused ? QStringLiteral("txtNumShips(%1)").arg(c.focused) : QStringLiteral("lstShips"));
        EXPECT_EQ(m_plan.numStartShipTypes, static_cast<Integer>(c.left.size()));
    }
}

// Delete acts on the text as long as there is something to delete, and removes the row only when
// the box is empty.
TEST_F(FleetDialog, DeleteWithinACountEditsIt)
{
    add("sRecon");
    rowCount(1)->setFocus();
    typeText(QStringLiteral("12"));
    press(Qt::Key_Home);
    press(Qt::Key_Delete);
    EXPECT_EQ(rowCount(1)->text(), QStringLiteral("2"));
    // The caret is before the 2 here. Home drops this selection again, and Shift+End then selects
    // the whole text, so the next Delete empties the box but must keep the row.
    press(Qt::Key_Right, Qt::ShiftModifier);
    press(Qt::Key_Home);
    press(Qt::Key_End, Qt::ShiftModifier);
    press(Qt::Key_Delete);
    EXPECT_EQ(rowCount(1)->text(), QString());
    ASSERT_NE(rowLabel(1), nullptr);
    // Now nothing is left to delete in it: the row goes.
    press(Qt::Key_Delete);
    EXPECT_EQ(rowLabel(1), nullptr);
}

// Row 1 has its count, so the message must name the ship of row 2. The valid row is not stored
// either: all counts are checked before the plan changes.
TEST_F(FleetDialog, AnEmptyCountNamesItsShipAndStoresNothing)
{
    add("sRecon");
    add("bInterceptor");
    QTest::keyClicks(rowCount(1), QStringLiteral("3"));
    ok();
    EXPECT_EQ(lastBox().text, QStringLiteral("Select the number of bInterceptors"));
    EXPECT_EQ(lastBox().title, QString());
    EXPECT_TRUE(m_plan.startPositions[0].shipTypes.empty());
    EXPECT_NE(find(QStringLiteral("frmStartships")), nullptr);
    EXPECT_EQ(enabledStep(), 2);
}

TEST_F(FleetDialog, NoRowsAsksFirst)
{
    // The answer has to be set before ok(), which raises the question. No keeps the form open; yes
    // closes it, stores zero types and enables step 3.
    m_boxes->setNextAnswer(false);
    ok();
    EXPECT_EQ(lastBox().text, QStringLiteral("No ships selected. Are you sure?"));
    EXPECT_EQ(lastBox().title, QStringLiteral("No Ships Selected"));
    EXPECT_EQ(lastBox().buttons, MessageBox::Buttons::YesNo);
    EXPECT_NE(find(QStringLiteral("frmStartships")), nullptr);
    m_boxes->setNextAnswer(true);
    ok();
    EXPECT_EQ(find(QStringLiteral("frmStartships")), nullptr);
    EXPECT_EQ(m_plan.numStartShipTypes, 0);
    EXPECT_EQ(enabledStep(), 3);
}

TEST_F(FleetDialog, HoveringARowTurnsItRed)
{
    add("sRecon");
    QTest::mouseMove(rowLabel(1));
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    EXPECT_EQ(rowLabel(1)->palette().color(QPalette::WindowText), QColor(Qt::red));
    QMouseEvent away(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // The move is sent to the form itself, not to the label, which is how the row learns that the
    // pointer has left it.
    QApplication::sendEvent(find(QStringLiteral("frmStartships")), &away);
    EXPECT_EQ(rowLabel(1)->palette().color(QPalette::WindowText), QColor(Qt::black));
}

}  // namespace
}  // namespace kestrune::test

namespace kestrune::test {
namespace {

TEST_F(FleetDialog, AllTwentyThreeTypesFitTheDialog)
{
    auto* list = find<QListWidget>(QStringLiteral("lstShips"));
    // List entries count from 0 and dialog rows from 1, so entry 0 fills row 1. Each count is the
    // entry's own index, at most 22, which fits the two digits and tells the rows apart when
    // stored.
    for (int row = 0; row < list->count(); ++row) {
        list->setCurrentRow(row);
        clickIn(QStringLiteral("frmStartships"), QStringLiteral("cmdAdd"));
        QTest::keyClicks(rowCount(row + 1), QString::number(row));
    }
    // Each count box, reached by Tab or a click, is in view in its window.
    QWidget* form = find(QStringLiteral("frmStartships"));
    m_main->activateWindow();
    // Without an active window the focus changes below would not take effect, so the test stops
    // here if activation fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_main.get()));
    for (int row = 1; row <= 23; ++row) {
        rowCount(row)->setFocus(Qt::TabFocusReason);
        settle();
        auto* rows = find<QScrollArea>(QStringLiteral("scrRows"));
        // The box is mapped into the scroll area's viewport, so being contained there means that
        // the focus change scrolled the whole box into view.
        const QRect box(rowCount(row)->mapTo(rows->viewport(), QPoint()), rowCount(row)->size());
        EXPECT_TRUE(rows->viewport()->rect().contains(box)) << "row " << row;
        // The viewport could itself reach past the form, so the box is checked against the form as
        // well.
        EXPECT_TRUE(form->rect().contains(QRect(rowCount(row)->mapTo(form, QPoint()), rowCount(row)->size())));
    }
    screenshot(form, QStringLiteral("starting_ships_dialog_full"));
    ok();
    EXPECT_EQ(m_plan.numStartShipTypes, 23);
    // The last row's 22 must arrive in the fourth start position too.
    EXPECT_EQ(m_plan.startPositions[3].shipCounts[22], 22);
}

}  // namespace
}  // namespace kestrune::test
