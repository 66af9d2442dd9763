#include <filesystem>
#include <stdexcept>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTest>

#include "app/command_line.h"
#include "gui_fixture.h"

namespace kestrune::test {
namespace {

namespace fs = std::filesystem;

class PeopleDrive : public GuiTest {
protected:
    QAction* action(const char* name) const { return m_main->findChild<QAction*>(QString::fromLatin1(name)); }
    void choose(const char* name)
    {
        action(name)->trigger();
        settle();
    }
    QMdiSubWindow* activeFrame() const { return m_main->area()->activeSubWindow(); }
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
    EXPECT_TRUE(about->frame()->windowFlags().testFlags(Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint));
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
    ASSERT_TRUE(crystals->isWindow());
    closeWindow(crystals);
    ASSERT_TRUE(find(QStringLiteral("frmCrystals"))->isVisible());
    // The wizard, disabled while its dialog is open, cannot be closed either.
    closeWindow(wizard());
    ASSERT_NE(wizard(), nullptr);
    EXPECT_FALSE(wizard()->frame()->isEnabled());
    clickIn(QStringLiteral("frmCrystals"), QStringLiteral("Command1"));
    EXPECT_EQ(enabledStep(), 5);
    EXPECT_EQ(find(QStringLiteral("frmCrystals")), nullptr);

    // The wizard's close box abandons the map; a new one can start.
    EXPECT_TRUE(wizard()->frame()->windowFlags().testFlags(Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint));
    closeWindow(wizard());
    EXPECT_EQ(wizard(), nullptr);
    EXPECT_EQ(find(QStringLiteral("frmMapPreview")), nullptr);
    EXPECT_TRUE(action("mnuNewMap")->isEnabled());
    EXPECT_FALSE(action("mnuMapPreview")->isEnabled());
}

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
    EXPECT_EQ(m_main->findChildren<ChildForm*>(QStringLiteral("frmMapPreview")).size(), 1);
}

TEST_F(PeopleDrive, AboutAndTheFolderDialogOpenOnceAndComeToTheFront)
{
    startMap(QStringLiteral("Front"), QStringLiteral("2"));
    for (const char* item : {"mnuAbout", "mnuChangeFolder"}) {
        choose(item);
        const QString form = QString::fromLatin1(item[3] == 'A' ? "frmAbout" : "frmChangeFolder");
        EXPECT_EQ(activeForm(), find(form)) << item;
        // The user clicks the wizard, which covers the window, then chooses it again.
        m_main->area()->setActiveSubWindow(wizard()->frame());
        choose(item);
        EXPECT_EQ(m_main->findChildren<ChildForm*>(form).size(), 1) << item;
        EXPECT_EQ(activeForm(), find(form)) << item;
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
    EXPECT_EQ(lastBox().text, QStringLiteral("Enter the number of players"));
    press(Qt::Key_Tab);
    typeText(QStringLiteral("3"));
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
    EXPECT_EQ(m_plan.universeSizeX, 140000.0f);
    EXPECT_EQ(enabledStep(), 2);
    // Back in the wizard, which has the keyboard again.
    EXPECT_EQ(activeForm(), wizard());
}

TEST_F(PeopleDrive, AccessKeysActInTheChildWindowBeforeTheMenus)
{
    // With no child window, Alt+O opens the Options menu.
    press(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), m_main->findChild<QMenu*>(QStringLiteral("mnuOptions")));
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
    ASSERT_NE(find(QStringLiteral("frmDescription")), nullptr);
    press(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(find(QStringLiteral("frmDescription")), nullptr);
    EXPECT_TRUE(wizard()->description().endsWith(QStringLiteral("\r\nTwo")));
    EXPECT_EQ(enabledStep(), 8);
}

}  // namespace
}  // namespace kestrune::test
