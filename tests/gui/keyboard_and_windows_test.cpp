/*
 * Works the program as a person with a keyboard, a mouse and a window manager would, and checks
 * where the focus, the active window, the wizard step and the plan end up. A test opens a form
 * through a menu action or a wizard button, sends keys, clicks or close requests, and then looks
 * widgets up by object name or reads the plan and the recorded message boxes. The wizard enables
 * its steps one after the other, so a test that wants a later dialog first completes the steps
 * before it. An answer to a question is set before the key or click that raises it. The last test
 * opens no window and runs argument lists through the command-line parser.
 */
#include <filesystem>
#include <stdexcept>

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTest>
#include <QWindow>

#include "app/wizard_options.h"
#include "gui_fixture.h"

namespace kestrune::test {
namespace {

namespace fs = std::filesystem;

// Adds menu actions and the state of the MDI area to the fixture. A child form is the content
// widget of a QMdiSubWindow: the frame carries the window flags and the active state, while the
// form carries the object name that tests look up.
class PeopleDrive : public GuiTest {
protected:
    QAction* action(const char* name) const { return m_main->findChild<QAction*>(QString::fromLatin1(name)); }
    // Triggers the action itself rather than opening its menu, then settles so that windows closed
    // by it are deleted before the next lookup by name. The pointer from action() is used
    // unchecked, so the name must exist.
    void choose(const char* name)
    {
        action(name)->trigger();
        settle();
    }
    QMdiSubWindow* activeFrame() const { return m_main->area()->activeSubWindow(); }
    // Null when no child window is active, so callers can compare the result with a form without
    // looking at the frame first.
    QWidget* activeForm() const { return activeFrame() ? activeFrame()->widget() : nullptr; }
    // Steps 1 to 3 at random, so that the crystals step is next.
    void toCrystals()
    {
        startMap(QStringLiteral("Windows"), QStringLiteral("2"));
        for (int step = 1; step <= 3; ++step)
            doStep(step, 'R');
    }
};

// What a window manager's close request (or Ctrl+F4) does to each kind of window.
TEST_F(PeopleDrive, CloseRequestsNeverStrandTheWizard)
{
    choose("mnuAbout");
    auto* about = find<ChildForm>(QStringLiteral("frmAbout"));
    ASSERT_NE(about, nullptr);
    // testFlags holds only when both bits are set, so the frame needs the system menu as well as
    // the close button.
    EXPECT_TRUE(about->frame()->windowFlags().testFlags(Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint));
    QStringList offered;
    for (QAction* item : about->frame()->systemMenu()->actions())
        offered << item->text();
    // The whole list is compared, and actions() returns hidden entries too, so one extra entry in
    // the system menu fails the check. The ampersand is part of the text.
    EXPECT_EQ(offered, QStringList{QStringLiteral("&Close")});
    closeWindow(about);
    EXPECT_EQ(find(QStringLiteral("frmAbout")), nullptr);

    // Windows without a close box in the design refuse: they are left by their buttons.
    choose("mnuChangeFolder");
    closeWindow(find(QStringLiteral("frmChangeFolder")));
    ASSERT_NE(find(QStringLiteral("frmChangeFolder")), nullptr);
    clickIn(QStringLiteral("frmChangeFolder"), QStringLiteral("cmdOK"));
    choose("mnuNewMap");
    closeWindow(find(QStringLiteral("frmMapName")));
    ASSERT_NE(find(QStringLiteral("frmMapName")), nullptr);
    click(QStringLiteral("cmdCancel"));

    toCrystals();
    click(QStringLiteral("cmdCrystals"));
    QWidget* crystals = find(QStringLiteral("frmCrystals"));
    ASSERT_NE(crystals, nullptr);
    // Unlike the forms above, this one is a top-level window without an MDI frame. It is still
    // found by name because findChild follows the main window's object tree, not what is drawn
    // inside it.
    ASSERT_TRUE(crystals->isWindow());
    closeWindow(crystals);
    ASSERT_TRUE(find(QStringLiteral("frmCrystals"))->isVisible());
    // The wizard, disabled while its dialog is open, cannot be closed either.
    closeWindow(wizard());
    ASSERT_NE(wizard(), nullptr);
    EXPECT_FALSE(wizard()->frame()->isEnabled());
    // OK is what completes step 4, so the wizard stands at 5 only now, after two refused close
    // requests.
    clickIn(QStringLiteral("frmCrystals"), QStringLiteral("Command1"));
    EXPECT_EQ(enabledStep(), 5);
    EXPECT_EQ(find(QStringLiteral("frmCrystals")), nullptr);

    // The wizard's close box abandons the map; a new one can start.
    EXPECT_TRUE(wizard()->frame()->windowFlags().testFlags(Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint));
    closeWindow(wizard());
    EXPECT_EQ(wizard(), nullptr);
    // Abandoning the wizard takes the preview with it and puts the two menu entries back as they
    // were before a map was begun: a new map can be started, and there is no preview to show.
    EXPECT_EQ(find(QStringLiteral("frmMapPreview")), nullptr);
    EXPECT_TRUE(action("mnuNewMap")->isEnabled());
    EXPECT_FALSE(action("mnuMapPreview")->isEnabled());
}

// The crystals window is a dialog of the main window: the window manager keeps
// it above its owner and minimises it with it, so a click on the main window
// or a minimise never hides it behind a disabled wizard.
TEST_F(PeopleDrive, TheCrystalsWindowStaysWithTheMainWindow)
{
    toCrystals();
    click(QStringLiteral("cmdCrystals"));
    auto* crystals = find(QStringLiteral("frmCrystals"));
    ASSERT_NE(crystals, nullptr);
    // windowType() keeps only the type bits, so this tells a dialog from other windows, whereas
    // Qt::Dialog as a flag also contains the bit of Qt::Window.
    EXPECT_EQ(crystals->windowType(), Qt::Dialog);
    EXPECT_FALSE(crystals->windowFlags() & Qt::WindowMinimizeButtonHint);
    // A widget has a window handle only once its native window exists. The transient parent set on
    // that handle is what tells the window manager which window owns the dialog.
    ASSERT_NE(crystals->windowHandle(), nullptr);
    EXPECT_EQ(crystals->windowHandle()->transientParent(), m_main->windowHandle());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(crystals);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Dialog);

    // A click on the main window's background, then a minimise and restore.
    m_main->activateWindow();
    // QMdiArea is a scroll area, so its background is the viewport and the click has to go there.
    // The point (5, 5) lies just inside its top left corner.
    QTest::mouseClick(m_main->area()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    settle();
    EXPECT_TRUE(crystals->isVisible());
    m_main->showMinimized();
    settle();
    m_main->showMaximized();
    settle();
    // Compares the pointer and not just the name, so a dialog that was closed and opened again
    // would normally fail here. It also has to hold before crystals is used again below.
    ASSERT_EQ(find(QStringLiteral("frmCrystals")), crystals);
    EXPECT_TRUE(crystals->isVisible());
    EXPECT_TRUE(crystals->isEnabled());
    // Escape is no way out either: OK is.
    QTest::keyClick(crystals, Qt::Key_Escape);
    settle();
    ASSERT_EQ(find(QStringLiteral("frmCrystals")), crystals);
    EXPECT_TRUE(crystals->isVisible());
    clickIn(QStringLiteral("frmCrystals"), QStringLiteral("Command1"));
    EXPECT_EQ(find(QStringLiteral("frmCrystals")), nullptr);
    EXPECT_EQ(enabledStep(), 5);
}

// The preview may be closed in the middle of the wizard. Step 2 is then done with no preview open,
// and the menu action brings the window back as the active one.
TEST_F(PeopleDrive, TheClosedPreviewComesBackFromTheOptionsMenu)
{
    EXPECT_FALSE(action("mnuMapPreview")->isEnabled());
    startMap(QStringLiteral("Seen"), QStringLiteral("3"));
    doStep(1, 'R');
    auto* preview = find<ChildForm>(QStringLiteral("frmMapPreview"));
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->frame()->windowFlags() & Qt::WindowCloseButtonHint);
    closeWindow(preview);
    EXPECT_EQ(find(QStringLiteral("frmMapPreview")), nullptr);
    doStep(2, 'R');
    EXPECT_EQ(action("mnuMapPreview")->text(), QStringLiteral("Show Map &Preview"));
    choose("mnuMapPreview");
    ASSERT_NE(find(QStringLiteral("frmMapPreview")), nullptr);
    EXPECT_EQ(activeForm(), find(QStringLiteral("frmMapPreview")));
    choose("mnuMapPreview");
    // Choosing the entry while the preview is open must reuse that window. The matches are counted
    // because find() returns a single one and would not notice a second.
    EXPECT_EQ(m_main->findChildren<ChildForm*>(QStringLiteral("frmMapPreview")).size(), 1);
}

TEST_F(PeopleDrive, AboutAndTheFolderDialogOpenOnceAndComeToTheFront)
{
    startMap(QStringLiteral("Front"), QStringLiteral("2"));
    for (const char* item : {"mnuAbout", "mnuChangeFolder"}) {
        choose(item);
        // The fourth character tells the two entries apart: 'A' in "mnuAbout" leads to frmAbout,
        // 'C' in "mnuChangeFolder" to frmChangeFolder.
        const QString form = QString::fromLatin1(item[3] == 'A' ? "frmAbout" : "frmChangeFolder");
        EXPECT_EQ(activeForm(), find(form)) << item;
        // The user clicks the wizard, which covers the window, then chooses it again.
        m_main->area()->setActiveSubWindow(wizard()->frame());
        choose(item);
        EXPECT_EQ(m_main->findChildren<ChildForm*>(form).size(), 1) << item;
        EXPECT_EQ(activeForm(), find(form)) << item;
        // Both forms name their button cmdOK, so the loop can leave either one the same way.
        clickIn(form, QStringLiteral("cmdOK"));
    }
}

TEST_F(PeopleDrive, EnterAndEscapeActAsInADialog)
{
    // The new-map dialog: Enter is OK, Escape is Cancel.
    choose("mnuNewMap");
    typeText(QStringLiteral("Keys"));
    press(Qt::Key_Tab);
    typeText(QStringLiteral("3"));
    press(Qt::Key_Escape);
    EXPECT_EQ(find(QStringLiteral("frmMapName")), nullptr);
    EXPECT_TRUE(action("mnuNewMap")->isEnabled());
    choose("mnuNewMap");
    EXPECT_EQ(focusName(), QStringLiteral("txtMapName"));
    typeText(QStringLiteral("Keys"));
    press(Qt::Key_Return);
    // The players box is still empty, so Return brings a message instead of the wizard. The dialog
    // stays open with the focus in the name box: the single Tab below reaches the players box, and
    // the name need not be typed again.
    EXPECT_EQ(lastBox().text, QStringLiteral("Enter the number of players"));
    press(Qt::Key_Tab);
    typeText(QStringLiteral("3"));
    // Qt has two keys here: Key_Return on the main block and Key_Enter, with KeypadModifier, on
    // the keypad. The dialog has to take both as OK.
    press(Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_NE(wizard(), nullptr);
    EXPECT_EQ(m_plan.numPlayers, 3);

    // The About box: both keys close it.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        choose("mnuAbout");
        ASSERT_NE(find(QStringLiteral("frmAbout")), nullptr);
        press(key);
        EXPECT_EQ(find(QStringLiteral("frmAbout")), nullptr) << key;
    }

    // A step dialog without Cancel: Escape does nothing, Enter is OK, also
    // while a slider has the focus.
    click(QStringLiteral("cmdMapSize"));
    press(Qt::Key_Escape);
    ASSERT_NE(find(QStringLiteral("frmMapSize")), nullptr);
    find(QStringLiteral("sldrXsize"))->setFocus();
    press(Qt::Key_Right);
    press(Qt::Key_Return);
    EXPECT_EQ(find(QStringLiteral("frmMapSize")), nullptr);
    // One press moves the slider one step. TheKeyboardAloneMakesAMap presses twice and gets
    // 145000, so a step is worth 5000 and the slider starts at 135000.
    EXPECT_EQ(m_plan.universeSizeX, 140000.0f);
    EXPECT_EQ(enabledStep(), 2);
    // Back in the wizard, which has the keyboard again, on the next step.
    EXPECT_EQ(activeForm(), wizard());
    EXPECT_EQ(focusName(), QStringLiteral("cmdStartShips"));
    // A ticked box disables itself; the focus goes on to the next step.
    press(Qt::Key_Tab);
    ASSERT_EQ(focusName(), QStringLiteral("chkRandStartShips"));
    press(Qt::Key_Space);
    EXPECT_EQ(enabledStep(), 3);
    EXPECT_EQ(focusName(), QStringLiteral("cmdResources"));
}

// Whichever way a step is done, by its dialog or its boxes, the keyboard is
// then on the next step's button.
TEST_F(PeopleDrive, EveryStepHandsTheFocusToTheNextStepsButton)
{
    // Step 1's button is at index 0, so buttons[step] is the button that follows the step just
    // done. After step 7 that is index 7, cmdMakeMap.
    const char* buttons[] = {"cmdMapSize",   "cmdStartShips", "cmdResources",   "cmdCrystals",
                             "cmdSlipGates", "cmdBackMusic",  "cmdDescription", "cmdMakeMap"};
    // One way through the wizard for each way of doing a step, and the paths
    // a user took: steps 1 and 2 at random, then manual resources and no patch.
    const char* walks[] = {"DDDDDDD", "RRRRRRD", "DNDNNRD", "RRMRRRD", "RRMDDDD"};
    // Each letter is one step: in "DNDNNRD" steps 2, 4 and 5 use their None box, step 6 is random
    // and the others go through their dialogs. 'M' is handled here because doStep knows only R, N
    // and D. Every walk ends in 'D' since step 7 has neither a Randomize nor a None box.
    for (const char* walk : walks) {
        startMap(QStringLiteral("Focus"), QStringLiteral("2"));
        for (int step = 1; step <= 7; ++step) {
            const char how = walk[step - 1];
            if (how == 'M') {
                click(QStringLiteral("cmdResources"));
                clickIn(QStringLiteral("frmResources"), QStringLiteral("optManual"));
                // Set before the click, because the question comes up while the click is still
                // being handled. No means no start patch, so the step ends here without a further
                // dialog.
                m_boxes->setNextAnswer(false);
                clickIn(QStringLiteral("frmResources"), QStringLiteral("cmdContinue3"));
            } else {
                doStep(step, how);
            }
            settle();
            // Stops the test at once: with a step left undone, the rest of the walk would be
            // working on the wrong step.
            ASSERT_EQ(enabledStep(), step + 1) << walk;
            EXPECT_EQ(activeForm(), wizard()) << walk << " step " << step;
            EXPECT_EQ(focusName(), QString::fromLatin1(buttons[step])) << walk << " step " << step;
        }
        // Gives up the finished walk without making a map, so that startMap can begin the next
        // one.
        closeWindow(wizard());
    }
}

// Alt+O belongs both to the Options menu and to the OK button of a child window. The menu gets it
// only while no child window is there to take it.
TEST_F(PeopleDrive, AccessKeysActInTheChildWindowBeforeTheMenus)
{
    // With no child window, Alt+O opens the Options menu.
    press(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), m_main->findChild<QMenu*>(QStringLiteral("mnuOptions")));
    // Two presses, because the first closes the popup and leaves the menu bar in keyboard mode
    // with the title marked; the second leaves the menu bar.
    press(Qt::Key_Escape);
    press(Qt::Key_Escape);
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);

    choose("mnuNewMap");
    press(Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(find(QStringLiteral("frmMapName")), nullptr);
    choose("mnuNewMap");
    typeText(QStringLiteral("Alt Keys"));
    press(Qt::Key_Tab);
    typeText(QStringLiteral("2"));
    press(Qt::Key_O, Qt::AltModifier);
    // The same keys that opened Options above have pressed OK this time, so no menu may be up.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    ASSERT_NE(wizard(), nullptr);
    EXPECT_EQ(m_plan.mapName, "Alt Keys");

    // The description box takes Enter as a new line; Alt+O is its OK.
    for (int step = 1; step <= 6; ++step)
        doStep(step, step == 2 || step == 4 || step == 5 ? 'N' : 'R');
    click(QStringLiteral("cmdDescription"));
    auto* text = find<QPlainTextEdit>(QStringLiteral("txtDescription"));
    text->setFocus();
    text->moveCursor(QTextCursor::End);
    press(Qt::Key_Return);
    typeText(QStringLiteral("Two"));
    // The form being open still shows that Return went into the text and did not act as OK.
    ASSERT_NE(find(QStringLiteral("frmDescription")), nullptr);
    press(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(find(QStringLiteral("frmDescription")), nullptr);
    // The text box separates lines with a bare line feed, while description() returns carriage
    // return and line feed, so Return followed by "Two" ends the text this way.
    EXPECT_TRUE(wizard()->description().endsWith(QStringLiteral("\r\nTwo")));
    EXPECT_EQ(enabledStep(), 8);
}

// Refused characters are removed first, and only then is the text cut to the room left. In the
// other order, the dots in front of "Good" would use up the room and the name would be lost.
TEST_F(PeopleDrive, PasteFiltersFirstThenKeepsWholeCharacters)
{
    const QString nineteen = QStringLiteral("abcdefghijklmnopqrs");
    const QString smile = QStringLiteral("\U0001F600");
    // One paste: the box starts with the text in before, pasted goes in at its end, and after is
    // what the box must then hold.
    struct Case {
        const char* box;
        QString before;
        QString pasted;
        QString after;
    };
    // The name box holds 20 characters. "MyLongNameWithDotsHere" has 22 once the dots are gone and
    // loses its last two. Nineteen letters and one smile make 20 characters although they take 21
    // UTF-16 units, so the limit counts characters, not units. The players box has room for one
    // digit and refuses 1 and 9: "93" leaves 3, "19" leaves nothing, and a box that holds 4 does
    // not take a 5.
    const Case cases[] = {
        {"txtMapName", {}, QStringLiteral("My.Long.Name.With.Dots.Here"), QStringLiteral("MyLongNameWithDotsHe")},
        {"txtMapName", {}, QStringLiteral("....................Good"), QStringLiteral("Good")},
        // 20 characters, the last of them two UTF-16 units: none is split.
        {"txtMapName", {}, nineteen + smile + smile, nineteen + smile},
        {"txtMapName", nineteen, smile + QStringLiteral("x"), nineteen + smile},
        {"txtMapName", QStringLiteral("Deep"), QStringLiteral(" Space\n9!"), QStringLiteral("Deep Space9")},
        // What the maker refuses in a name: DEL, a C1 control, U+FFFD, half a character.
        {"txtMapName",
         {},
         QStringLiteral("A\u007fB\u0085C\uFFFDD") + QChar(0xD800) + QStringLiteral("E"),
         QStringLiteral("ABCDE")},
        {"txtNumPlayers", {}, QStringLiteral("93"), QStringLiteral("3")},
        {"txtNumPlayers", {}, QStringLiteral("19"), QString()},
        {"txtNumPlayers", QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("4")},
    };
    choose("mnuNewMap");
    for (const Case& c : cases) {
        auto* box = find<QLineEdit>(QString::fromLatin1(c.box));
        box->setText(c.before);
        // Puts the cursor at the end with nothing selected, so the paste adds to the text instead
        // of replacing it.
        box->end(false);
        pasteInto(box, c.pasted);
        EXPECT_EQ(box->text(), c.after) << c.box << " " << c.pasted.toStdString();
    }
    // A full box keeps its text when more is typed before it.
    auto* name = find<QLineEdit>(QStringLiteral("txtMapName"));
    // Nineteen letters and a "t" fill the box to exactly 20. The Z typed at the front must be
    // refused and not push the last letter out.
    name->setText(nineteen + QStringLiteral("t"));
    name->setFocus();
    name->home(false);
    typeText(QStringLiteral("Z"));
    EXPECT_EQ(name->text(), nineteen + QStringLiteral("t"));
}

TEST_F(PeopleDrive, ListsFollowTheKeyboardAndAddTakesOnlyASelectedShip)
{
    startMap(QStringLiteral("Lists"), QStringLiteral("2"));
    doStep(1, 'R');
    click(QStringLiteral("cmdStartShips"));
    find(QStringLiteral("lstShips"))->setFocus();
    tabTo(QStringLiteral("cmdAdd"));
    press(Qt::Key_Space);
    // The focus marks the first ship without selecting it, so Add has nothing to take and no row
    // appears. Rows are numbered from 1.
    EXPECT_EQ(find(QStringLiteral("lblNewShip(1)")), nullptr);
    find(QStringLiteral("lstShips"))->setFocus();
    pressTimes(Qt::Key_Down, 2);
    // The two Downs start from row 0, which the focus marks, and end on row 2, the third ship.
    const QString chosen = find<QListWidget>(QStringLiteral("lstShips"))->item(2)->text();
    press(Qt::Key_Tab);
    press(Qt::Key_Space);
    ASSERT_NE(find(QStringLiteral("lblNewShip(1)")), nullptr);
    EXPECT_EQ(find<QLabel>(QStringLiteral("lblNewShip(1)"))->text(), chosen);
    // Adding a ship moves the focus to the count box of its new row, so the 4 below goes there
    // without a Tab.
    EXPECT_EQ(focusName(), QStringLiteral("txtNumShips(1)"));
    typeText(QStringLiteral("4"));
    press(Qt::Key_Return);
    ASSERT_EQ(enabledStep(), 3);
    // Counts the kinds of ship, not the ships: four of one kind make 1.
    EXPECT_EQ(m_plan.numStartShipTypes, 1);

    for (int step = 3; step <= 5; ++step)
        doStep(step, step == 3 ? 'R' : 'N');
    click(QStringLiteral("cmdBackMusic"));
    find(QStringLiteral("lstBackGrounds"))->setFocus();
    pressTimes(Qt::Key_Down, 3);
    // Three Downs lead to row 3. Backgrounds are named from 01 and pictures numbered from 0, so
    // row 3 is "Mission04" with picMission(3).
    EXPECT_EQ(find<QLabel>(QStringLiteral("lblBackGround"))->text(), QStringLiteral("Mission04"));
    EXPECT_TRUE(find(QStringLiteral("picMission(3)"))->isVisible());
    find(QStringLiteral("lstMusic"))->setFocus();
    pressTimes(Qt::Key_Down, 5);
    press(Qt::Key_Up);
    // Five Downs and one Up end on row 4. Track names start at 00, so here the number in the name
    // equals the row.
    EXPECT_EQ(find<QLabel>(QStringLiteral("lblMusic"))->text(), QStringLiteral("SongNumber 04"));
    press(Qt::Key_Return);
    EXPECT_EQ(m_plan.backgroundName, "Mission04");
    EXPECT_EQ(m_plan.musicName, "SongNumber 04");
}

TEST_F(PeopleDrive, HelpGivesTheFocusBackToTheResourceDialog)
{
    startMap(QStringLiteral("Helped"), QStringLiteral("2"));
    doStep(1, 'R');
    doStep(2, 'N');
    click(QStringLiteral("cmdResources"));
    clickIn(QStringLiteral("frmResources"), QStringLiteral("optManual"));
    find(QStringLiteral("cmdHelp(0)"))->setFocus();
    press(Qt::Key_H, Qt::AltModifier);
    ASSERT_NE(find(QStringLiteral("frmHelp")), nullptr);
    EXPECT_EQ(activeForm(), find(QStringLiteral("frmHelp")));
    press(Qt::Key_Return);
    EXPECT_EQ(find(QStringLiteral("frmHelp")), nullptr);
    EXPECT_EQ(activeForm(), find(QStringLiteral("frmResources")));
    // focusWidget() is null when no widget has the focus, so that is ruled out first. Which
    // control of the dialog gets the focus back is left open.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(find(QStringLiteral("frmResources"))->isAncestorOf(QApplication::focusWidget()));
}

// The keyboard goes through each dialog in the order its controls are seen.
TEST_F(PeopleDrive, TabFollowsTheVisibleOrder)
{
    const std::pair<const char*, QStringList> orders[] = {
        {"frmMapSize", {"sldrXsize", "sldrZsize", "sld3DPlay", "cmdOK"}},
        {"frmStartships", {"lstShips", "cmdAdd", "txtNumShips(1)", "Command1"}},
        {"frmCrystals", {"sldLargeCrystals", "sldSmallCrystals", "Command1"}},
        {"frmSlipGates", {"sldSmallGate", "sldMediumGate", "sldLargeGate", "cmdOK"}},
        {"frmBackMusic", {"lstMusic", "lstBackGrounds", "Command1"}},
    };
    startMap(QStringLiteral("Tabs"), QStringLiteral("2"));
    const char* buttons[] = {"cmdMapSize", "cmdStartShips", nullptr, "cmdCrystals", "cmdSlipGates", "cmdBackMusic"};
    std::size_t next = 0;
    for (int step = 1; step <= 6; ++step) {
        if (!buttons[step - 1]) {
            doStep(step, 'R');
            continue;
        }
        // Null in buttons marks the resources step, which is done at random and has no entry in
        // orders. Its continue comes before next is advanced, so step 4 still gets orders[2], the
        // crystals dialog.
        const auto& [form, order] = orders[next++];
        click(QString::fromLatin1(buttons[step - 1]));
        if (step == 2) {
            // The count box txtNumShips(1) exists only once a ship has been added, and Add needs a
            // selected ship, so both come before the Tab order is walked.
            find<QListWidget>(QStringLiteral("lstShips"))->setCurrentRow(0);
            click(QStringLiteral("cmdAdd"));
            find<QLineEdit>(QStringLiteral("txtNumShips(1)"))->setText(QStringLiteral("1"));
        }
        find(order.first())->setFocus();
        // Starts with the first control and presses Tab once for each of the others. Whatever has
        // the focus is recorded, so a failure prints the real order next to the expected one.
        QStringList seen{focusName()};
        for (int k = 1; k < order.size(); ++k) {
            press(Qt::Key_Tab);
            seen << focusName();
        }
        EXPECT_EQ(seen, order) << form;
        press(Qt::Key_Return);
        ASSERT_EQ(enabledStep(), step + 1) << form;
    }
}

TEST_F(PeopleDrive, AWriterThatThrowsLeavesTheWizardAndThePlan)
{
    // With the maps folder absent, making the map has to ask before creating it. That question is
    // what gives the throwing callback below its chance to run.
    m_plan.mapsRoot = (m_maps.path() / "missing").string();
    startMap(QStringLiteral("Guarded"), QStringLiteral("2"));
    for (int step = 1; step <= 7; ++step)
        doStep(step, step == 7 ? 'D' : 'R');
    // A copy and not a reference, so that changes left behind by the failed attempt would show in
    // the comparison.
    const MapPlan before = m_plan;
    // Any failure at all, here in the answer to "create the maps folder?".
    m_boxes->answerer = [](const MessageBox&) -> bool { throw std::runtime_error("the disk went away"); };
    click(QStringLiteral("cmdMakeMap"));
    ASSERT_NE(wizard(), nullptr);
    EXPECT_EQ(enabledStep(), 8);
    EXPECT_TRUE(find(QStringLiteral("cmdMakeMap"))->isEnabled());
    EXPECT_EQ(lastBox().title, QStringLiteral("Map Not Written"));
    EXPECT_EQ(lastBox().icon, MessageBox::Icon::Warning);
    EXPECT_TRUE(lastBox().text.contains(QStringLiteral("the disk went away"))) << lastBox().text.toStdString();
    EXPECT_EQ(m_plan.mapFolderName, before.mapFolderName);
    EXPECT_EQ(m_plan.universeSizeX, before.universeSizeX);
    EXPECT_EQ(m_plan.asteroidPockets.size(), before.asteroidPockets.size());
    // The exception came in place of an answer, so nothing may have been created yet.
    EXPECT_FALSE(fs::exists(m_maps.path() / "missing"));

    // The second attempt uses the same wizard and the same plan with no step repeated, which shows
    // that the failure left both fit for use.
    m_boxes->answerer = [](const MessageBox&) { return true; };
    click(QStringLiteral("cmdMakeMap"));
    EXPECT_EQ(lastBox().title, QStringLiteral("Nice Work!"));
    EXPECT_TRUE(fs::exists(m_maps.path() / "missing" / "vyxGuarded2" / "vyxGuarded2.level"));
}

// File > Start New Map to "Nice Work!" with nothing but keys, through every dialog.
TEST_F(PeopleDrive, TheKeyboardAloneMakesAMap)
{
    press(Qt::Key_F, Qt::AltModifier);
    ASSERT_EQ(QApplication::activePopupWidget(), m_main->findChild<QMenu*>(QStringLiteral("mnuFile")));
    // The menu opened by its access key has its first entry marked, so Return chooses it and the
    // new-map dialog appears.
    press(Qt::Key_Return);
    ASSERT_EQ(focusName(), QStringLiteral("txtMapName"));
    typeText(QStringLiteral("Key Walk"));
    press(Qt::Key_Tab);
    typeText(QStringLiteral("3"));
    press(Qt::Key_Return);
    ASSERT_NE(wizard(), nullptr);

    // Step 1: the X slider two steps up.
    tabTo(QStringLiteral("cmdMapSize"));
    press(Qt::Key_Return);
    tabTo(QStringLiteral("sldrXsize"));
    pressTimes(Qt::Key_Right, 2);
    press(Qt::Key_Return);
    ASSERT_EQ(enabledStep(), 2);

    // Step 2: the second ship type, 2 of them.
    tabTo(QStringLiteral("cmdStartShips"));
    press(Qt::Key_Space);
    tabTo(QStringLiteral("lstShips"));
    press(Qt::Key_Down);
    tabTo(QStringLiteral("cmdAdd"));
    press(Qt::Key_Space);
    ASSERT_EQ(focusName(), QStringLiteral("txtNumShips(1)"));
    typeText(QStringLiteral("2"));
    press(Qt::Key_Return);
    ASSERT_EQ(enabledStep(), 3);

    // Step 3: automatic resources, then a start patch of 5 class 1 rocks.
    tabTo(QStringLiteral("cmdResources"));
    press(Qt::Key_Return);
    tabTo(QStringLiteral("optAutomatic"));
    press(Qt::Key_Space);
    tabTo(QStringLiteral("cmdContinue"));
    press(Qt::Key_Return);
    tabTo(QStringLiteral("cmdContinue2"));
    // The question about a start patch comes up during the next key press, so its answer has to be
    // waiting. Yes leads on to the patch dialog with txtNumAst1.
    m_boxes->setNextAnswer(true);
    press(Qt::Key_Return);
    tabTo(QStringLiteral("txtNumAst1"));
    // Clears what the box already holds, so that the 5 replaces it and is not added to it.
    press(Qt::Key_Backspace);
    typeText(QStringLiteral("5"));
    press(Qt::Key_Return);
    ASSERT_EQ(enabledStep(), 4);

    // Step 4, in its own window: one large crystal.
    tabTo(QStringLiteral("cmdCrystals"));
    press(Qt::Key_Return);
    // The keys go to the widget with the focus, so this separate window has to be the active one
    // before the walk can go on.
    ASSERT_EQ(QApplication::activeWindow(), find(QStringLiteral("frmCrystals")));
    tabTo(QStringLiteral("sldLargeCrystals"));
    press(Qt::Key_Right);
    press(Qt::Key_Return);
    ASSERT_EQ(enabledStep(), 5);

    // Step 5: one large slipgate pair per player.
    tabTo(QStringLiteral("cmdSlipGates"));
    press(Qt::Key_Return);
    tabTo(QStringLiteral("sldLargeGate"));
    // Each press adds one pair, and the map has three players, so three presses give one pair
    // each. The plan stores the total, 3.
    pressTimes(Qt::Key_Right, 3);
    press(Qt::Key_Return);
    ASSERT_EQ(enabledStep(), 6);

    // Step 6: Mission03 and SongNumber 02.
    tabTo(QStringLiteral("cmdBackMusic"));
    press(Qt::Key_Return);
    tabTo(QStringLiteral("lstMusic"));
    pressTimes(Qt::Key_Down, 2);
    tabTo(QStringLiteral("lstBackGrounds"));
    // Two Downs in either list reach row 2, which is "SongNumber 02" among tracks counted from 00
    // but "Mission03" among backgrounds counted from 01.
    pressTimes(Qt::Key_Down, 2);
    press(Qt::Key_Return);
    ASSERT_EQ(enabledStep(), 7);

    // Step 7: a line added to the suggested text, then Alt+O.
    tabTo(QStringLiteral("cmdDescription"));
    press(Qt::Key_Return);
    ASSERT_EQ(focusName(), QStringLiteral("txtDescription"));
    press(Qt::Key_End, Qt::ControlModifier);
    typeText(QStringLiteral(" by keys"));
    press(Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(enabledStep(), 8);

    tabTo(QStringLiteral("cmdMakeMap"));
    press(Qt::Key_Return);
    EXPECT_EQ(lastBox().title, QStringLiteral("Nice Work!"));
    EXPECT_EQ(wizard(), nullptr);
    EXPECT_EQ(m_plan.universeSizeX, 145000.0f);
    EXPECT_EQ(m_plan.numStartShipTypes, 1);
    EXPECT_EQ(m_plan.startPatchRocks.at(1), 5);
    EXPECT_EQ(m_plan.numLargeCrystals, 1);
    EXPECT_EQ(m_plan.numLargeGatePairs, 3);
    EXPECT_EQ(m_plan.backgroundName, "Mission03");
    EXPECT_EQ(m_plan.musicName, "SongNumber 02");
    // The folder and the level file are named "vyx", the map name without its space and the number
    // of players: "Key Walk" for 3 gives vyxKeyWalk3.
    const fs::path level = m_maps.path() / "vyxKeyWalk3";
    EXPECT_TRUE(fs::exists(level / "vyxKeyWalk3.level"));
    EXPECT_TRUE(fs::exists(level / "Mothership_2.missphere"));
    EXPECT_TRUE(fs::exists(level / "Description.txt"));
}

TEST(WizardOptions, TakesTheMapsFolderAndNamesAWrongArgument)
{
    // A relative folder is resolved against the current directory, so the expected result for
    // "R&D" is built from it.
    const fs::path here = fs::current_path();
    // A null error marks a line that must parse, and mapsRoot is then compared; nullopt there
    // means that no folder was given.
    struct Case {
        std::vector<std::string> arguments;
        std::optional<std::string> mapsRoot;
        const char* error;
    };
    // The folder may follow as the next argument or after an equals sign. A slash at its end is
    // dropped, except for "/" itself, which is the whole path. A missing folder and an empty one
    // get different messages.
    const Case cases[] = {
        {{}, std::nullopt, nullptr},
        {{"--maps", "/srv/maps"}, "/srv/maps", nullptr},
        {{"--maps=/srv/maps/"}, "/srv/maps", nullptr},
        {{"--maps", "R&D"}, (here / "R&D").string(), nullptr},
        {{"--maps", "/"}, "/", nullptr},
        {{"--maps"}, std::nullopt, "--maps needs a folder"},
        {{"--maps", ""}, std::nullopt, "--maps needs a folder, not an empty text"},
        {{"--seed", "4"}, std::nullopt, "unknown argument \"--seed\""},
        {{"Deep"}, std::nullopt, "unknown argument \"Deep\""},
    };
    for (const Case& c : cases) {
        // Either outcome is checked against the case: a line that parses must have no error
        // listed, and one that throws must have one, tested for null before the texts are
        // compared.
        try {
            const WizardOptions line = parseWizardOptions(c.arguments);
            EXPECT_EQ(c.error, nullptr) << "no error for " << ::testing::PrintToString(c.arguments);
            EXPECT_EQ(line.mapsRoot, c.mapsRoot);
        } catch (const UsageError& error) {
            ASSERT_NE(c.error, nullptr) << error.what();
            EXPECT_STREQ(error.what(), c.error);
        }
    }
    EXPECT_TRUE(parseWizardOptions({"--help"}).help);
}

}  // namespace
}  // namespace kestrune::test
