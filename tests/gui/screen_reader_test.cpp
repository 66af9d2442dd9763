/*
 * Opens the program's windows one after another and checks what assistive technology gets from
 * them. ScreenReader walks the tree of accessible interfaces below a window and collects controls
 * that have no name or sound like a sibling, and its tests also compare single names with the
 * expected words. FocusMoves builds on it and records each control that receives the keyboard
 * focus, so its tests can compare whole sequences of moves and not just the final position. Those
 * tests clear the record right before the keys they are about, since opening windows moves the
 * focus too.
 */
#include <map>
#include <utility>

#include <QAccessible>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QSlider>
#include <QTableWidget>
#include <QTest>

#include "gui_fixture.h"

namespace kestrune::test {
namespace {

// What a screen reader is given, read through the same accessible interfaces
// that the accessibility bus is fed from.
class ScreenReader : public GuiTest {
protected:
    // Every control under `window` that a screen reader could not announce:
    // one that takes the focus without a name, and one that shares its role
    // and name with a sibling, so that the two sound the same.
    static QStringList unspoken(QWidget* window)
    {
        QStringList problems;
        // The walk starts with the window's children, so the window's own name is not judged. Its
        // object name only heads the path shown in a problem.
        walk(QAccessible::queryAccessibleInterface(window), window->objectName(), problems);
        return problems;
    }
    // The form must already be open. The ASSERT leaves only this helper, so the calling test
    // carries on after a missing form.
    void expectSpoken(const char* form)
    {
        QWidget* window = find(QString::fromLatin1(form));
        ASSERT_NE(window, nullptr) << form;
        const QStringList problems = unspoken(window);
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    }
    // A new map with steps 1 and 2 done and the resources dialog open.
    void openResources(const QString& mapName)
    {
        startMap(mapName, QStringLiteral("2"));
        doStep(1, 'R');
        doStep(2, 'N');
        click(QStringLiteral("cmdResources"));
    }
    // A missing widget gives an empty string, so a comparison with the expected words fails with a
    // readable message and no null pointer is followed.
    QString accessibleName(const char* name) const
    {
        QWidget* widget = find(QString::fromLatin1(name));
        return widget ? QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name) : QString();
    }

private:
    // Falls back from the object name to the class name, and to "?" for a node with no QObject
    // behind it, so that each step of a reported path has some text.
    static QString idOf(QAccessibleInterface* node)
    {
        if (QObject* object = node->object(); object && !object->objectName().isEmpty())
            return object->objectName();
        return node->object() ? QString::fromLatin1(node->object()->metaObject()->className()) : QStringLiteral("?");
    }
    static void walk(QAccessibleInterface* node, const QString& path, QStringList& problems)
    {
        // Maps role and name to the path where the pair was first heard. The map is new for each
        // parent, so two controls with the same name under different parents are not reported.
        std::map<std::pair<QAccessible::Role, QString>, QString> heard;
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface* child = node->child(i);
            if (!child)
                continue;
            const QString where = path + QLatin1Char('/') + idOf(child);
            // Trimmed, so a name made only of spaces counts as no name.
            const QString name = child->text(QAccessible::Name).trimmed();
            // Only nodes that can take the focus need a name. A plain frame or other passive node
            // may go without one.
            if (child->state().focusable && name.isEmpty())
                problems << where + QStringLiteral(" takes the focus and has no name");
            if (!name.isEmpty()) {
                // emplace leaves an existing entry alone and returns it. With three buttons called
                // "Add" under one parent, the second and the third are both reported against the
                // path of the first.
                const auto [first, fresh] = heard.emplace(std::pair{child->role(), name}, where);
                if (!fresh)
                    problems << where + QStringLiteral(" sounds like ") + first->second + QStringLiteral(": \"") +
                                    name + QLatin1Char('"');
            }
            // The items of a list or table are its contents, not controls.
            const QAccessible::Role role = child->role();
            // The list or table itself has been checked by now and only the descent stops here.
            // Going on would report two rows with equal text as controls that sound alike.
            if (role != QAccessible::List && role != QAccessible::Table && role != QAccessible::Tree)
                walk(child, where, problems);
        }
    }
};

// Checks each window while it is open and then closes it with its own button, following the order
// of the wizard's steps. Forms that grow while in use are checked in the state where their extra
// controls exist.
TEST_F(ScreenReader, EveryWindowNamesItsControlsAndTellsRepeatsApart)
{
    {
        const QStringList problems = unspoken(m_main.get());
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    }
    m_main->findChild<QAction*>(QStringLiteral("mnuNewMap"))->trigger();
    settle();
    expectSpoken("frmMapName");
    // The label beside a box is its label to a screen reader too.
    const auto labels =
        QAccessible::queryAccessibleInterface(find(QStringLiteral("txtNumPlayers")))->relations(QAccessible::Label);
    // Fatal, because first() on an empty list on the next line would be undefined.
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.first().first->object(), find(QStringLiteral("lblNumPlayers")));
    click(QStringLiteral("cmdCancel"));
    startMap(QStringLiteral("Spoken"), QStringLiteral("2"));
    expectSpoken("frmCreateMap");
    expectSpoken("frmMapPreview");

    click(QStringLiteral("cmdMapSize"));
    expectSpoken("frmMapSize");
    // Several forms have a button called cmdOK, so the click names the form as well.
    clickIn(QStringLiteral("frmMapSize"), QStringLiteral("cmdOK"));

    click(QStringLiteral("cmdStartShips"));
    auto* ships = find<QListWidget>(QStringLiteral("lstShips"));
    // Two ships are added so that the form holds two count boxes; with one there would be no
    // sibling to confuse it with. The current row is set first because cmdAdd adds the selected
    // ship.
    for (int row : {0, 3}) {
        ships->setCurrentRow(row);
        click(QStringLiteral("cmdAdd"));
    }
    expectSpoken("frmStartships");
    // Each added ship needs a count before Command1 closes the form; otherwise a message box asks
    // for the number.
    find<QLineEdit>(QStringLiteral("txtNumShips(1)"))->setText(QStringLiteral("2"));
    find<QLineEdit>(QStringLiteral("txtNumShips(2)"))->setText(QStringLiteral("1"));
    clickIn(QStringLiteral("frmStartships"), QStringLiteral("Command1"));

    click(QStringLiteral("cmdResources"));
    expectSpoken("frmResources");
    clickIn(QStringLiteral("frmResources"), QStringLiteral("optAutomatic"));
    // 40 percent asteroids leaves a share for dust as well, so the controls for both kinds of
    // pocket come into play before the form is checked again.
    slide(QStringLiteral("frmResources"), QStringLiteral("sldPercentAsteroids"), 40);
    clickIn(QStringLiteral("frmResources"), QStringLiteral("cmdContinue"));
    expectSpoken("frmResources");
    EXPECT_EQ(accessibleName("txtNumDustPockets"), QStringLiteral("Number of Dust Pockets"));
    clickIn(QStringLiteral("frmResources"), QStringLiteral("cmdHelp(1)"));
    expectSpoken("frmHelp");
    clickIn(QStringLiteral("frmHelp"), QStringLiteral("cmdOK"));
    // The answer has to be in place before the click, because the question comes up while the
    // click is being handled.
    m_boxes->setNextAnswer(true);
    clickIn(QStringLiteral("frmResources"), QStringLiteral("cmdContinue2"));
    expectSpoken("frmStartRUs");
    clickIn(QStringLiteral("frmStartRUs"), QStringLiteral("cmdOK"));

    click(QStringLiteral("cmdCrystals"));
    expectSpoken("frmCrystals");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(find(QStringLiteral("frmCrystals")))->role(), QAccessible::Dialog);
    clickIn(QStringLiteral("frmCrystals"), QStringLiteral("Command1"));
    click(QStringLiteral("cmdSlipGates"));
    expectSpoken("frmSlipGates");
    clickIn(QStringLiteral("frmSlipGates"), QStringLiteral("cmdOK"));
    click(QStringLiteral("cmdBackMusic"));
    expectSpoken("frmBackMusic");
    clickIn(QStringLiteral("frmBackMusic"), QStringLiteral("Command1"));
    click(QStringLiteral("cmdDescription"));
    expectSpoken("frmDescription");
    clickIn(QStringLiteral("frmDescription"), QStringLiteral("Command1"));

    m_main->findChild<QAction*>(QStringLiteral("mnuChangeFolder"))->trigger();
    settle();
    expectSpoken("frmChangeFolder");
    // The tree offers the folders' names, not the columns it does not show.
    QAccessibleInterface* folders = QAccessible::queryAccessibleInterface(find(QStringLiteral("Dir1")));
    // Fatal, because the column count is read through this pointer.
    ASSERT_NE(folders->tableInterface(), nullptr);
    EXPECT_EQ(folders->tableInterface()->columnCount(), 1);
    clickIn(QStringLiteral("frmChangeFolder"), QStringLiteral("cmdOK"));
    m_main->findChild<QAction*>(QStringLiteral("mnuAbout"))->trigger();
    settle();
    expectSpoken("frmAbout");
}

// The names that tell repeated controls apart, as a screen reader says them.
TEST_F(ScreenReader, RepeatedControlsSayWhatTheyBelongTo)
{
    startMap(QStringLiteral("Names"), QStringLiteral("2"));
    // Randomize and None appear on several steps and would sound the same by caption alone, so
    // their names carry the step number. The caption Resources occurs once and stays as it is.
    EXPECT_EQ(accessibleName("chkRandResources"), QStringLiteral("Step 3 Randomize"));
    EXPECT_EQ(accessibleName("chkNoSlipGates"), QStringLiteral("Step 5 None"));
    EXPECT_EQ(accessibleName("cmdResources"), QStringLiteral("Resources"));
    QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(find(QStringLiteral("picMap")));
    EXPECT_EQ(picture->role(), QAccessible::Graphic);
    EXPECT_EQ(picture->text(QAccessible::Name), QStringLiteral("Map picture"));
    EXPECT_TRUE(picture->text(QAccessible::Description).startsWith(QStringLiteral("The map for 2 players")));

    click(QStringLiteral("cmdMapSize"));
    // The slider and the text box for Z may share a name because their roles differ. A reader
    // announces the role too, and walk compares role and name together.
    EXPECT_EQ(accessibleName("sldrZsize"), QStringLiteral("Z:"));
    EXPECT_EQ(accessibleName("txtZSize"), QStringLiteral("Z:"));
    EXPECT_EQ(accessibleName("txtYSize"), QStringLiteral("Y:"));
    clickIn(QStringLiteral("frmMapSize"), QStringLiteral("cmdOK"));

    click(QStringLiteral("cmdStartShips"));
    EXPECT_EQ(accessibleName("cmdAdd"), QStringLiteral("Add"));
    auto* ships = find<QListWidget>(QStringLiteral("lstShips"));
    // The expected names come from the list itself, so the test does not depend on which ships it
    // offers. Count boxes are numbered from 1 in the order of adding: row 1 belongs to
    // txtNumShips(1), row 4 to txtNumShips(2).
    const QString first = ships->item(1)->text();
    const QString second = ships->item(4)->text();
    for (int row : {1, 4}) {
        ships->setCurrentRow(row);
        click(QStringLiteral("cmdAdd"));
    }
    EXPECT_EQ(accessibleName("txtNumShips(1)"), first);
    EXPECT_EQ(accessibleName("txtNumShips(2)"), second);
    // Only the first count is filled in, so the form refuses to close and its message has to name
    // the second ship. The form stays open for the missing count.
    find<QLineEdit>(QStringLiteral("txtNumShips(1)"))->setText(QStringLiteral("3"));
    clickIn(QStringLiteral("frmStartships"), QStringLiteral("Command1"));
    ASSERT_EQ(lastBox().text, QStringLiteral("Select the number of ") + second + QStringLiteral("s"));
    find<QLineEdit>(QStringLiteral("txtNumShips(2)"))->setText(QStringLiteral("1"));
    clickIn(QStringLiteral("frmStartships"), QStringLiteral("Command1"));

    click(QStringLiteral("cmdResources"));
    const std::pair<const char*, const char*> resources[] = {
        {"cmdAddAst", "Asteroid pockets: Add"},
        {"cmdAddDust", "Dust pockets: Add"},
        {"cmdHelp(0)", "Manual: Help"},
        {"cmdHelp(1)", "Automatic: Help"},
        {"Label4", "Dust pocket sizes"},
        {"optDust(2)", "Dust pocket sizes: Mix"},
        {"optAst(0)", "Asteroid pocket sizes: Small"},
        {"sldTotalRUs", "Total Resources (RUs) of Asteroids and Dust Clouds combined:"},
    };
    for (const auto& [name, spoken] : resources)
        EXPECT_EQ(accessibleName(name), QString::fromLatin1(spoken)) << name;
    m_boxes->setNextAnswer(false);
    clickIn(QStringLiteral("frmResources"), QStringLiteral("optManual"));
    clickIn(QStringLiteral("frmResources"), QStringLiteral("cmdAddDust"));
    clickIn(QStringLiteral("frmDustCloudData"), QStringLiteral("cmdOK"));
    // This button exists only once a dust pocket has been added, and the index in its object name
    // is also the number that is spoken.
    EXPECT_EQ(accessibleName("cmdDUstPocketType(1)"), QStringLiteral("Dust pockets: Type 1"));
    clickIn(QStringLiteral("frmResources"), QStringLiteral("cmdContinue3"));

    // None on steps 4 and 5 takes the wizard on to step 6, whose dialog is examined next.
    doStep(4, 'N');
    doStep(5, 'N');
    click(QStringLiteral("cmdBackMusic"));
    // The object index starts at 0 and the spoken number at 1, so index 16 is Mission17.
    EXPECT_EQ(accessibleName("picMission(0)"), QStringLiteral("Mission01"));
    EXPECT_EQ(accessibleName("picMission(16)"), QStringLiteral("Mission17"));
    EXPECT_EQ(accessibleName("lstBackGrounds"), QStringLiteral("Background"));
}

TEST_F(ScreenReader, TheManualSideAndItsPocketDialogsNameTheirControls)
{
    openResources(QStringLiteral("Manual"));
    clickIn(QStringLiteral("frmResources"), QStringLiteral("optManual"));
    const char* kinds[][2] = {{"cmdAddAst", "frmAsteroidData"},
                              {"cmdAddDust", "frmDustCloudData"},
                              {"cmdCenterAst", "frmCenterAsteroids"},
                              {"cmdCenterDust", "frmCenterDust"}};
    // The second round opens each dialog after it has already been accepted once. It also leaves
    // repeated pockets behind, so the final check of frmResources covers entries that must be told
    // apart by more than their kind.
    for (int round = 0; round < 2; ++round) {
        for (const auto& [button, form] : kinds) {
            clickIn(QStringLiteral("frmResources"), QString::fromLatin1(button));
            expectSpoken(form);
            clickIn(QString::fromLatin1(form), QStringLiteral("cmdOK"));
        }
    }
    expectSpoken("frmResources");
}

// Where the keyboard focus goes as a person works, recorded as each change
// happens: a screen reader announces every one of them.
class FocusMoves : public ScreenReader {
protected:
    // The base class has to run first, since it provides the main window used here. The listener
    // is connected before the window is activated, so the record also holds the moves of
    // activation until a test clears it.
    void SetUp() override
    {
        ScreenReader::SetUp();
        QObject::connect(qApp, &QApplication::focusChanged, &m_listening, [this](QWidget*, QWidget* now) {
            // No control at all is no announcement; the next control is.
            if (now)
                m_moves << (now->objectName().isEmpty() ? QString::fromLatin1(now->metaObject()->className())
                                                        : now->objectName());
            // A QMdiSubWindow is the frame around a form and offers nothing to operate. It is kept
            // by title in a list of its own, which the tests expect to stay empty.
            if (qobject_cast<QMdiSubWindow*>(now))
                m_frames << now->windowTitle();
        });
        m_main->activateWindow();
        // Qt gives no widget the keyboard focus while its window is inactive, so going on without
        // activation would make every focus check fail for the wrong reason.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_main.get()));
    }
    // Menu entries are QAction objects and not widgets, so they are looked up through findChild on
    // the main window.
    void choose(const char* name)
    {
        m_main->findChild<QAction*>(QString::fromLatin1(name))->trigger();
        settle();
    }
    // Null when no control of the program has the focus.
    QWidget* focused() const { return QApplication::focusWidget(); }

    // Context object of the connection in SetUp. The connection ends when it is destroyed, which
    // happens before the base class lets go of its members, so focus changes from that point on no
    // longer reach the lists.
    QObject m_listening;
    QStringList m_moves;
    // Frames that took the focus, by title.
    QStringList m_frames;
};

TEST_F(FocusMoves, TabGoesRoundTheControlsAndNeverStopsOnTheFrame)
{
    choose("mnuNewMap");
    ASSERT_EQ(focusName(), QStringLiteral("txtMapName"));
    m_moves.clear();
    // The form has four stops, so the fifth Tab shows that the round closes: from txtMapName it
    // passes three others, returns, and reaches txtNumPlayers again.
    pressTimes(Qt::Key_Tab, 5);
    EXPECT_EQ(m_moves, (QStringList{"txtNumPlayers", "cmdOK", "cmdCancel", "txtMapName", "txtNumPlayers"}));
    m_moves.clear();
    // Qt reports Shift+Tab as a key of its own, Key_Backtab. Two presses lead from txtNumPlayers
    // back over txtMapName to cmdCancel.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(m_moves, (QStringList{"txtMapName", "cmdCancel"}));
    // In a window with a table too: the table is reached, and left again by Tab.
    press(Qt::Key_Return);
    startMap(QStringLiteral("Round"), QStringLiteral("2"));
    doStep(1, 'R');
    // The table needs rows for this to prove anything. By default a Qt table uses Tab to go from
    // cell to cell, which would keep the focus inside it.
    ASSERT_EQ(find<QTableWidget>(QStringLiteral("grdFairness"))->rowCount(), 2);
    find(QStringLiteral("picMap"))->setFocus();
    m_moves.clear();
    pressTimes(Qt::Key_Tab, 3);
    EXPECT_EQ(m_moves, (QStringList{"grdFairness", "picMap", "grdFairness"}));
    EXPECT_TRUE(m_frames.isEmpty()) << m_frames.join(QLatin1Char(',')).toStdString();
}

TEST_F(FocusMoves, EscapeAndEveryClosedWindowLeaveTheFocusOnSomethingToUse)
{
    choose("mnuNewMap");
    press(Qt::Key_Escape);
    ASSERT_EQ(find(QStringLiteral("frmMapName")), nullptr);
    EXPECT_EQ(focused(), m_main->menuBar());
    choose("mnuAbout");
    press(Qt::Key_Escape);
    EXPECT_EQ(focused(), m_main->menuBar());
    EXPECT_TRUE(m_frames.isEmpty()) << m_frames.join(QLatin1Char(',')).toStdString();

    // With the wizard open, the windows of the menus give the focus back to it.
    startMap(QStringLiteral("Back"), QStringLiteral("2"));
    // Fatal, because the checks below only show that the focus came back if it was here to begin
    // with.
    ASSERT_EQ(focusName(), QStringLiteral("cmdMapSize"));
    choose("mnuAbout");
    press(Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("cmdMapSize"));
    choose("mnuChangeFolder");
    press(Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("cmdMapSize"));
    // The close box of the wizard closes the preview too: the menu bar is next.
    closeWindow(wizard());
    EXPECT_EQ(focused(), m_main->menuBar());
}

TEST_F(FocusMoves, EachDialogsOkGivesTheFocusToTheNextStep)
{
    // Entry step - 1 is the button that should have the focus after that step. After step 7 it is
    // cmdMakeMap, and enabledStep is then expected to return 8.
    const char* next[] = {"cmdStartShips", "cmdResources",   "cmdCrystals", "cmdSlipGates",
                          "cmdBackMusic",  "cmdDescription", "cmdMakeMap"};
    startMap(QStringLiteral("Steps"), QStringLiteral("2"));
    for (int step = 1; step <= 7; ++step) {
        doStep(step, 'D');
        ASSERT_EQ(enabledStep(), step + 1);
        EXPECT_EQ(focusName(), QString::fromLatin1(next[step - 1])) << "after the dialog of step " << step;
    }
    EXPECT_TRUE(m_frames.isEmpty()) << m_frames.join(QLatin1Char(',')).toStdString();
}

// A button pressed by its access key that closes its window never takes the
// focus on the way: a screen reader would announce a control about to vanish.
TEST_F(FocusMoves, AnAccessKeyThatClosesItsWindowLeavesItsButtonUnfocused)
{
    choose("mnuNewMap");
    // Typed text goes to the control that has the focus, so the name comes first and Tab leads on
    // to the number of players.
    typeText(QStringLiteral("Keys"));
    press(Qt::Key_Tab);
    typeText(QStringLiteral("2"));
    m_moves.clear();
    press(Qt::Key_O, Qt::AltModifier);
    ASSERT_NE(wizard(), nullptr);
    // Had the button taken the focus, cmdOK would stand at the front of this list. The picture
    // gets the focus for a moment while the windows open, and then it returns to the first step.
    EXPECT_EQ(m_moves, (QStringList{"cmdMapSize", "picMap", "cmdMapSize"}));
    for (int step = 1; step <= 6; ++step)
        doStep(step, 'R');
    click(QStringLiteral("cmdDescription"));
    // The focus is put on the text box on purpose. If the button already had it, pressing the
    // access key would cause no move and the test could not notice.
    find(QStringLiteral("txtDescription"))->setFocus();
    m_moves.clear();
    press(Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(find(QStringLiteral("frmDescription")), nullptr);
    EXPECT_EQ(m_moves, QStringList{QStringLiteral("cmdMakeMap")});
}

TEST_F(FocusMoves, ResourcesPutTheFocusOnWhatJustOpened)
{
    struct Case {
        int asteroidPercent;
        const char* focus;
    };
    // With 40 percent both kinds have pockets and the asteroid slider comes first. With 0 percent
    // there are no asteroids, so the focus must skip to the dust slider, and with 100 percent only
    // asteroids remain.
    const Case cases[] = {{40, "sldNumAsteroidPockets"}, {0, "sldNumDustPockets"}, {100, "sldNumAsteroidPockets"}};
    for (const Case& c : cases) {
        openResources(QStringLiteral("Budget"));
        clickIn(QStringLiteral("frmResources"), QStringLiteral("optAutomatic"));
        EXPECT_EQ(focusName(), QStringLiteral("sldTotalRUs"));
        slide(QStringLiteral("frmResources"), QStringLiteral("sldPercentAsteroids"), c.asteroidPercent);
        clickIn(QStringLiteral("frmResources"), QStringLiteral("cmdContinue"));
        EXPECT_EQ(focusName(), QString::fromLatin1(c.focus)) << c.asteroidPercent << " % asteroids";
        m_boxes->setNextAnswer(true);
        clickIn(QStringLiteral("frmResources"), QStringLiteral("cmdContinue2"));
        EXPECT_EQ(focusName(), QStringLiteral("txtNumAst1"));
        clickIn(QStringLiteral("frmStartRUs"), QStringLiteral("cmdOK"));
        EXPECT_EQ(focusName(), QStringLiteral("cmdCrystals"));
        // Each case starts a new map under the same name, so the wizard of the last one is closed
        // first.
        closeWindow(wizard());
    }

    // The manual side: each pocket dialog and the help give the focus back.
    openResources(QStringLiteral("Manual"));
    clickIn(QStringLiteral("frmResources"), QStringLiteral("optManual"));
    EXPECT_EQ(focusName(), QStringLiteral("cmdAddAst"));
    const char* dialogs[][2] = {{"cmdAddAst", "frmAsteroidData"},
                                {"cmdAddDust", "frmDustCloudData"},
                                {"cmdCenterAst", "frmCenterAsteroids"},
                                {"cmdCenterDust", "frmCenterDust"},
                                {"cmdHelp(0)", "frmHelp"}};
    for (const auto& [button, form] : dialogs) {
        // Focus and Space stand in for a mouse click, so the dialog opens the way a keyboard user
        // would open it and the focus has a place to return to.
        find(QString::fromLatin1(button))->setFocus();
        press(Qt::Key_Space);
        ASSERT_NE(find(QString::fromLatin1(form)), nullptr) << form;
        press(Qt::Key_Return);
        ASSERT_EQ(find(QString::fromLatin1(form)), nullptr) << form;
        ASSERT_NE(focused(), nullptr) << form;
        // Whichever control inside frmResources has the focus is accepted; it need not be the
        // button that was pressed.
        EXPECT_TRUE(find(QStringLiteral("frmResources"))->isAncestorOf(focused()))
            << form << " " << focusName().toStdString();
    }
    EXPECT_TRUE(m_frames.isEmpty()) << m_frames.join(QLatin1Char(',')).toStdString();
}

}  // namespace
}  // namespace kestrune::test
