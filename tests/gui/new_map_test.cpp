/*
 * Exercises the New Map dialog through the main window's menu, from what its two boxes accept to
 * what OK and Cancel leave behind. Tests open it with openDialog, type or paste into the boxes,
 * press a button by its object name, then look at the last message, the shared m_plan and the
 * wizard. The menu entry is disabled from the opening of the dialog until Cancel or until the
 * wizard closes, so each test that opens the dialog again must first cancel it. The first test is
 * separate: it starts its own application window to check the menus and starting values.
 */
#include <QAction>
#include <QClipboard>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTest>

#include "gui_fixture.h"
#include "writer/map_folder.h"

namespace kestrune::test {
namespace {

// The accessors search anew on each call instead of keeping pointers, because the dialog comes and
// goes; nameBox() returning null is how a test sees that it has closed.
class NewMapDialog : public GuiTest {
protected:
    QLineEdit* nameBox() const { return find<QLineEdit>(QStringLiteral("txtMapName")); }
    QLineEdit* playerBox() const { return find<QLineEdit>(QStringLiteral("txtNumPlayers")); }
    QAction* newMap() const { return m_main->findChild<QAction*>(QStringLiteral("mnuNewMap")); }
    // Goes through the menu action as a user would, then lets pending events settle. The ASSERT
    // returns from this helper only, so a calling test carries on after a failure.
    void openDialog()
    {
        newMap()->trigger();
        settle();
        ASSERT_NE(nameBox(), nullptr);
    }
};

TEST_F(NewMapDialog, MainWindowMenusAtStartUp)
{
    // A plan of its own, declared before the window so that it outlives it; the fixture's m_plan
    // is not involved.
    MapPlan plan;
    const auto main = startApplication(plan);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Kestrune"));
    EXPECT_TRUE(main->isMaximized());
    EXPECT_EQ(plan.edgeMargin, 0.96f);
    EXPECT_EQ(plan.mapsRoot, defaultMapsRoot());
    EXPECT_EQ(main->findChild<QAction*>(QStringLiteral("mnuChangeFolder"))->text(),
              QStringLiteral("Change Map Folder <currently - %1>").arg(QString::fromStdString(defaultMapsRoot())));

    QStringList menuBar;
    for (QAction* item : main->menuBar()->actions())
        menuBar << item->text();
    EXPECT_EQ(menuBar, (QStringList{QStringLiteral("&File"), QStringLiteral("&Options"), QStringLiteral("About")}));
    QStringList file;
    // Separators have no text of their own to compare, so each is written as "-" to pin its place
    // in the menu.
    for (QAction* item : main->menuBar()->actions().first()->menu()->actions())
        file << (item->isSeparator() ? QStringLiteral("-") : item->text());
    EXPECT_EQ(file, (QStringList{QStringLiteral("Start New Map"), QStringLiteral("Make &Another Like This"),
                                 QStringLiteral("-"), QStringLiteral("Exit")}));
    screenshot(main.get(), QStringLiteral("main_window"));
}

TEST_F(NewMapDialog, NameBoxDropsPunctuationTypedOrPasted)
{
    openDialog();
    // Several of these sit right beside an accepted range in ASCII: "/" and ":" around the digits,
    // "@" and "[" around the capitals, "`" and "{" around the small letters. An off-by-one in a
    // range check would let one through.
    for (const char* refused : {".", "-", "_", "\\", "?", "!", "/", ":", "@", "[", "`", "{", "~"}) {
        QTest::keyClicks(nameBox(), QString::fromLatin1(refused));
        EXPECT_EQ(nameBox()->text(), QString()) << refused;
    }
    QTest::keyClicks(nameBox(), QStringLiteral("Deep Space 9"));
    EXPECT_EQ(nameBox()->text(), QStringLiteral("Deep Space 9"));
    QTest::keyClick(nameBox(), Qt::Key_Backspace);
    // The trailing space stays, so the box does not trim while the user types.
    EXPECT_EQ(nameBox()->text(), QStringLiteral("Deep Space "));

    nameBox()->clear();
    // A paste is filtered rather than refused: the full stop, exclamation mark and tab drop out,
    // while the accented letter stays.
    QApplication::clipboard()->setText(QStringLiteral("Caf\u00e9.Noir!\tTwo"));
    nameBox()->paste();
    EXPECT_EQ(nameBox()->text(), QStringLiteral("Caf\u00e9NoirTwo"));

    nameBox()->clear();
    // Of 26 letters typed the first 20, a to t, remain; the rest are ignored.
    QTest::keyClicks(nameBox(), QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    EXPECT_EQ(nameBox()->text(), QStringLiteral("abcdefghijklmnopqrst"));
    screenshot(find(QStringLiteral("frmMapName")), QStringLiteral("new_map_dialog"));
}

TEST_F(NewMapDialog, PlayerBoxTakesTwoToEight)
{
    openDialog();
    for (const char* refused : {"1", "9", "0", "a", " ", "-"}) {
        QTest::keyClicks(playerBox(), QString::fromLatin1(refused));
        EXPECT_EQ(playerBox()->text(), QString()) << refused;
    }
    // Each digit is removed again before the next, because the box holds a single character and
    // would ignore a second one.
    for (char digit = '2'; digit <= '8'; ++digit) {
        QTest::keyClicks(playerBox(), QString(QLatin1Char(digit)));
        EXPECT_EQ(playerBox()->text(), QString(QLatin1Char(digit)));
        QTest::keyClick(playerBox(), Qt::Key_Backspace);
        EXPECT_EQ(playerBox()->text(), QString());
    }
    QTest::keyClicks(playerBox(), QStringLiteral("45"));
    EXPECT_EQ(playerBox()->text(), QStringLiteral("4"));
    // Neither 1 nor 9 lies within 2 to 8, so nothing of the paste is left.
    QApplication::clipboard()->setText(QStringLiteral("19"));
    playerBox()->clear();
    playerBox()->paste();
    EXPECT_EQ(playerBox()->text(), QString());
}

TEST_F(NewMapDialog, EmptyBoxesGiveOneOfThreeMessages)
{
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"", "4", "Enter a name for your map"},
        {"Outpost", "", "Enter the number of players"},
        {"", "", "You didn't enter anything!"},
    };
    // An empty string types nothing, which leaves that box blank. With both blank a third message
    // appears, not the two single ones in turn.
    for (const auto& [name, players, message] : cases) {
        openDialog();
        QTest::keyClicks(nameBox(), QString::fromLatin1(name));
        QTest::keyClicks(playerBox(), QString::fromLatin1(players));
        click(QStringLiteral("cmdOK"));
        const MessageBox& box = lastBox();
        EXPECT_EQ(box.text, QString::fromLatin1(message));
        EXPECT_EQ(box.title, QStringLiteral("Oops!"));
        EXPECT_EQ(box.icon, MessageBox::Icon::Warning);
        EXPECT_EQ(box.buttons, MessageBox::Buttons::Ok);
        // The dialog survives the warning with its text intact, and neither the wizard nor the
        // plan has been touched.
        EXPECT_EQ(nameBox()->text(), QString::fromLatin1(name));
        EXPECT_EQ(wizard(), nullptr);
        EXPECT_EQ(m_plan.numPlayers, 0);
        // Closes the dialog so that the next case can open it from the menu again.
        click(QStringLiteral("cmdCancel"));
    }
}

TEST_F(NewMapDialog, OkStoresTheMapAndOpensTheWizard)
{
    openDialog();
    EXPECT_FALSE(newMap()->isEnabled());
    QTest::keyClicks(nameBox(), QStringLiteral("Outpost"));
    click(QStringLiteral("cmdOK"));
    EXPECT_EQ(lastBox().text, QStringLiteral("Enter the number of players"));
    // The name typed before the warning is still there, so only the player count is missing for
    // the second OK.
    QTest::keyClicks(playerBox(), QStringLiteral("4"));
    click(QStringLiteral("cmdOK"));
    EXPECT_EQ(nameBox(), nullptr);
    ASSERT_NE(wizard(), nullptr);
    EXPECT_EQ(wizard()->frame()->windowTitle(), QStringLiteral("Enter Contraints for Map"));
    EXPECT_EQ(m_plan.mapName, "Outpost");
    EXPECT_EQ(m_plan.numPlayers, 4);
    // One start position for each player, so 4 players give 4 entries.
    EXPECT_EQ(m_plan.startPositions.size(), 4u);
    // The dialog has gone, but the entry stays disabled for as long as the wizard is open; closing
    // the wizard's frame brings it back.
    EXPECT_FALSE(newMap()->isEnabled());

    wizard()->frame()->close();
    settle();
    EXPECT_EQ(wizard(), nullptr);
    EXPECT_TRUE(newMap()->isEnabled());
}

// Only a truly empty box counts as missing. Three spaces pass the check and are stored untrimmed.
TEST_F(NewMapDialog, ANameOfBlanksIsAccepted)
{
    startMap(QStringLiteral("   "), QStringLiteral("2"));
    ASSERT_NE(wizard(), nullptr);
    EXPECT_EQ(m_plan.mapName, "   ");
}

TEST_F(NewMapDialog, CancelLeavesThePlanAndForgetsTheBoxes)
{
    openDialog();
    QTest::keyClicks(nameBox(), QStringLiteral("Forgotten"));
    QTest::keyClicks(playerBox(), QStringLiteral("3"));
    click(QStringLiteral("cmdCancel"));
    EXPECT_TRUE(newMap()->isEnabled());
    EXPECT_EQ(m_plan.mapName, "");
    EXPECT_EQ(m_plan.numPlayers, 0);
    // Opened a second time to show that the cancelled text does not return.
    openDialog();
    EXPECT_EQ(nameBox()->text(), QString());
    EXPECT_EQ(playerBox()->text(), QString());
}

TEST_F(NewMapDialog, SitsJustAboveTheMiddle)
{
    openDialog();
    // The dialog sits inside an MDI subwindow, and it is that frame, borders included, which is
    // positioned.
    const QMdiSubWindow* frame = qobject_cast<QMdiSubWindow*>(find(QStringLiteral("frmMapName"))->parentWidget());
    const QSize client = m_main->area()->viewport()->size();
    EXPECT_EQ(frame->x(), client.width() / 2 - frame->width() / 2);
    // The whole height is subtracted here, against half the width above, so the bottom edge lies
    // on the middle line. In a client area of 1000 by 800, a 300 by 200 frame goes to x 350, y 200
    // and ends at 400.
    EXPECT_EQ(frame->y(), client.height() / 2 - frame->height());
    EXPECT_FALSE(frame->windowFlags() & Qt::WindowCloseButtonHint);
}

}  // namespace
}  // namespace kestrune::test
