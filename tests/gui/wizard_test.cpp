/*
 * Drives the map wizard through its own buttons and check boxes and judges the outcome in the
 * places it leaves traces: which step is enabled, the shared plan in m_plan, the message boxes
 * recorded in m_boxes and the files under m_maps. A test opens a map with startMap, takes the
 * steps in order with doStep, then clicks cmdMakeMap, which is expected to work once enabledStep
 * reports 8. A successful write ends the wizard, so wizard() is null afterwards; a failed or
 * cancelled one leaves it open at the last step. Answers and handlers for boxes must be set before
 * the click that raises them, since the click returns only after they have been shown.
 */
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QProgressDialog>
#include <QTimer>

#include "gui_fixture.h"
#include "support/folder_tree.h"
#include "writer/file_system.h"

namespace kestrune::test {
namespace {

namespace fs = std::filesystem;

// Adds nothing to GuiTest; it gives these tests a suite name of their own to be listed and
// filtered by.
class Wizard : public GuiTest {};

TEST_F(Wizard, OpensAtStepOneWithTheCaptionsOfEveryRow)
{
    frmCreateMap* form = startMap(QStringLiteral("Deep Space"), QStringLiteral("4"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(enabledStep(), 1);
    EXPECT_TRUE(find(QStringLiteral("cmdMapSize"))->isEnabled());
    EXPECT_TRUE(find(QStringLiteral("chkRandMapSize"))->isEnabled());
    EXPECT_FALSE(find(QStringLiteral("cmdMakeMap"))->isEnabled());
    // These are the raw button texts. Qt takes a single & as the mark of a shortcut key and draws
    // && as one &, so text() gives back both of them for cmdBackMusic.
    const std::pair<const char*, const char*> captions[] = {
        {"cmdMapSize", "Map Size"},
        {"cmdStartShips", "Starting Ships"},
        {"cmdResources", "Resources"},
        {"cmdCrystals", "Crystals"},
        {"cmdSlipGates", "Slip Gates"},
        {"cmdBackMusic", "Background && Music"},
        {"cmdDescription", "Description File"},
        {"cmdMakeMap", "Make The Map!"},
    };
    for (const auto& [name, caption] : captions)
        EXPECT_EQ(find<QPushButton>(QString::fromLatin1(name))->text(), QString::fromLatin1(caption)) << name;
    for (const char* name : {"chkRandMapSize", "chkRandStartShips", "chkRandResources", "chkRandCrystals",
                             "chkRandSlipGates", "chkRandBackMusic"})
        EXPECT_EQ(find<QCheckBox>(QString::fromLatin1(name))->text(), QStringLiteral("Randomize"));
    for (const char* name : {"chkNoShips", "chkNoCrystals", "chkNoSlipGates"})
        EXPECT_EQ(find<QCheckBox>(QString::fromLatin1(name))->text(), QStringLiteral("None"));
    // The description row has no random choice, which is why the tests below always take step 7
    // with 'D'.
    EXPECT_EQ(find(QStringLiteral("chkRandDescription")), nullptr);
    EXPECT_TRUE(form->frame()->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(form->frame()->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("cmdMakeMap"))->font().bold());
    screenshot(form, QStringLiteral("wizard_step1"));
}

// Each walk does the seven steps in order, one way each, then makes the map.
TEST_F(Wizard, EveryWalkKeepsOneStepEnabledAndEndsInAWrittenMap)
{
    // The letter at index step - 1 is the way taken through that step. 'N' may stand only at steps
    // 2, 4 and 5, the rows with a None box, and the seventh letter is always 'D'. In "RNRNNRD" the
    // ships, crystals and slip gates are all None.
    const char* walks[] = {"RRRRRRD", "DDDDDDD", "RNRNNRD", "DRDNRDD", "RDRRDRD"};
    int walkNumber = 0;
    for (const char* walk : walks) {
        const QString name = QStringLiteral("Walk %1").arg(++walkNumber);
        ASSERT_NE(startMap(name, QStringLiteral("3")), nullptr);
        for (int step = 1; step <= 7; ++step) {
            ASSERT_EQ(enabledStep(), step) << walk;
            doStep(step, walk[step - 1]);
            // After step 7 this expects 8, one past the last row: no step is left and the map can
            // be made.
            ASSERT_EQ(enabledStep(), step + 1) << walk << " after step " << step;
            ASSERT_TRUE(wizard()->frame()->isEnabled()) << walk << " after step " << step;
        }
        // Read before the click, because the wizard is gone by the time the closing message is
        // compared with it.
        const std::uint64_t seed = wizard()->seed();
        bool wizardGoneFirst = false;
        // Samples the wizard at the moment the box comes up. A check after the click could not
        // tell whether the wizard went before the message or after it.
        m_boxes->onShow = [&](const MessageBox& box) {
            if (box.title == QStringLiteral("Nice Work!"))
                wizardGoneFirst = !wizard() || !wizard()->frame()->isVisible();
        };
        click(QStringLiteral("cmdMakeMap"));
        // The handler refers to a local of this pass of the loop, so it must not outlive it.
        m_boxes->onShow = nullptr;
        // The folder is the prefix, the map name without its space, then the player count: "Walk
        // 1" for 3 players gives vyxWalk13, with vyxWalk13.level inside.
        const std::string folder = "vyxWalk" + std::to_string(walkNumber) + "3";
        EXPECT_TRUE(fs::exists(m_maps.path() / folder / (folder + ".level"))) << walk;
        EXPECT_EQ(lastBox().title, QStringLiteral("Nice Work!"));
        // The three strings go into one arg call so that a percent sign and digit within the name
        // or the path is not taken for a marker; the seed then fills the %4 that is left.
        EXPECT_EQ(lastBox().text,
                  QStringLiteral("%1 [3]  saved in %2/%3/\n\nSeed %4")
                      .arg(name, QString::fromStdString(m_maps.path().string()), QString::fromStdString(folder))
                      .arg(seed));
        EXPECT_EQ(lastBox().icon, MessageBox::Icon::None);
        EXPECT_TRUE(wizardGoneFirst);
        EXPECT_EQ(wizard(), nullptr);
        EXPECT_TRUE(m_main->findChild<QAction*>(QStringLiteral("mnuNewMap"))->isEnabled());
    }
}

TEST_F(Wizard, NoneOfStepFourClearsTheCrystalsAndOpensStepFive)
{
    startMap(QStringLiteral("Crystal Free"), QStringLiteral("2"));
    doStep(1, 'R');
    doStep(2, 'N');
    doStep(3, 'R');
    // Set by hand so that the zero expected below can only come from the None choice, not from a
    // count that was never filled.
    m_plan.numLargeCrystals = 7;
    doStep(4, 'N');
    EXPECT_EQ(m_plan.numLargeCrystals, 0);
    EXPECT_EQ(m_plan.numSmallCrystals, 0);
    for (const char* name : {"lblStep4", "cmdCrystals", "chkRandCrystals", "chkNoCrystals"})
        EXPECT_FALSE(find(QString::fromLatin1(name))->isEnabled()) << name;
    for (const char* name : {"lblStep5", "cmdSlipGates", "chkRandSlipGates", "chkNoSlipGates"})
        EXPECT_TRUE(find(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_TRUE(find<QCheckBox>(QStringLiteral("chkNoCrystals"))->isChecked());
}

TEST_F(Wizard, NoShipsLeavesNoFleetEvenIfOneWasSet)
{
    startMap(QStringLiteral("Bare"), QStringLiteral("2"));
    doStep(1, 'R');
    // A fleet of three types stands in the plan before None is chosen; without it the final zero
    // would prove nothing.
    m_plan.numStartShipTypes = 3;
    doStep(2, 'N');
    EXPECT_EQ(m_plan.numStartShipTypes, 0);
}

TEST_F(Wizard, AStepDialogDisablesTheWizardUntilItsOk)
{
    startMap(QStringLiteral("Waiting"), QStringLiteral("2"));
    click(QStringLiteral("cmdMapSize"));
    EXPECT_FALSE(wizard()->frame()->isEnabled());
    // Opening the dialog does not count as doing the step; only its OK moves the wizard on to step
    // 2.
    EXPECT_EQ(enabledStep(), 1);
    clickIn(QStringLiteral("frmMapSize"), QStringLiteral("cmdOK"));
    EXPECT_TRUE(wizard()->frame()->isEnabled());
    EXPECT_EQ(enabledStep(), 2);
}

TEST_F(Wizard, TheCloseBoxAbandonsTheMapAndANewOneStartsReset)
{
    startMap(QStringLiteral("Abandoned"), QStringLiteral("4"));
    doStep(1, 'R');
    doStep(2, 'R');
    doStep(3, 'R');
    EXPECT_EQ(enabledStep(), 4);
    // Shows that the steps did fill the plan, so that the zeros after the restart are a reset.
    EXPECT_GT(m_plan.universeSizeX, 0.0f);
    // Unlike the map's own data, this setting is expected to outlive the abandoned map: it must
    // still be 2 after the next startMap, as mapsRoot must still name the same folder.
    m_plan.asteroidSizeClass = 2;
    wizard()->frame()->close();
    settle();
    EXPECT_EQ(wizard(), nullptr);
    EXPECT_TRUE(fs::is_empty(m_maps.path()));

    startMap(QStringLiteral("Fresh"), QStringLiteral("3"));
    EXPECT_EQ(enabledStep(), 1);
    EXPECT_EQ(m_plan.universeSizeX, 0.0f);
    EXPECT_EQ(m_plan.playerAngleStep, 0.0f);
    EXPECT_EQ(m_plan.numStartShipTypes, 0);
    EXPECT_EQ(m_plan.numAsteroidPockets, 0);
    EXPECT_EQ(m_plan.numDustPockets, 0);
    EXPECT_TRUE(m_plan.asteroidPockets.empty());
    EXPECT_EQ(m_plan.startPatchRocks.at(1), 0);
    EXPECT_EQ(m_plan.asteroidSizeClass, 2);
    EXPECT_EQ(m_plan.mapsRoot, m_maps.path().string());
}

TEST_F(Wizard, AFailedWriteKeepsTheWizardAtTheLastStep)
{
    startMap(QStringLiteral("Blocked"), QStringLiteral("2"));
    // The walk "RNRNNRD": random for steps 1, 3 and 6, None for 2, 4 and 5, and 'D' for step 7.
    for (int step = 1; step <= 7; ++step)
        doStep(step, step == 7 ? 'D' : (step == 1 || step == 3 || step == 6 ? 'R' : 'N'));
    // A plain file under the very name the map folder needs, vyx + Blocked + 2, keeps that folder
    // from being created.
    writeBytes(m_maps.path() / "vyxBlocked2", "a file in the way");
    click(QStringLiteral("cmdMakeMap"));
    ASSERT_NE(wizard(), nullptr);
    EXPECT_EQ(enabledStep(), 8);
    EXPECT_EQ(lastBox().icon, MessageBox::Icon::Warning);
    EXPECT_TRUE(lastBox().text.contains(QString::fromStdString((m_maps.path() / "vyxBlocked2").string())))
        << lastBox().text.toStdString();
    EXPECT_EQ(m_plan.mapFolderName, "");

    // With the obstacle gone the same wizard must succeed on a second click, so the failed write
    // may not have spoiled the plan.
    fs::remove(m_maps.path() / "vyxBlocked2");
    click(QStringLiteral("cmdMakeMap"));
    EXPECT_EQ(wizard(), nullptr);
    EXPECT_EQ(lastBox().title, QStringLiteral("Nice Work!"));
}

// While another writer holds the maps folder, the wizard shows that it
// waits (a busy cursor and a dialog that repaints) instead of freezing;
// the dialog's Cancel ends the wait with nothing written, and once the
// other writer is done the map is written.
TEST_F(Wizard, WaitingForAnotherWriterShowsADialogThatCancels)
{
    startMap(QStringLiteral("Patient"), QStringLiteral("2"));
    for (int step = 1; step <= 7; ++step)
        doStep(step, step == 7 ? 'D' : (step == 1 || step == 3 || step == 6 ? 'R' : 'N'));
    // Cancelling has to come first: it leaves the wizard open for the second pass, whereas a
    // written map closes it.
    for (const bool cancel : {true, false}) {
        // Stands in for the other writer. It sits behind a pointer so that the timer below can
        // release it in the middle of the wait.
        auto held = std::make_unique<FolderLock>(m_maps.path(), std::chrono::milliseconds(0));
        bool busyCursor = false;
        QProgressDialog* seen = nullptr;
        // The click on cmdMakeMap does not return until the wait is over, so the dialog can only
        // be seen and answered from a timer that fires during it.
        QTimer poll;
        poll.setInterval(50);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qApp->findChild<QProgressDialog*>(QStringLiteral("dlgWaitForWriter"));
            // findChild searches only below the object it is called on, and widgets are not as a
            // rule children of qApp, so the top-level windows are searched as well.
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (!dialog)
                    dialog = widget->findChild<QProgressDialog*>(QStringLiteral("dlgWaitForWriter"));
            if (!dialog || !dialog->isVisible())
                return;
            seen = dialog;
            // Taken before the wait is ended, since the busy cursor must be gone again once the
            // click returns.
            busyCursor = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BusyCursor;
            // The timer may fire again while the dialog is still up; resetting a lock already
            // released does nothing.
            if (cancel)
                dialog->cancel();
            else
                held.reset();
        });
        poll.start();
        click(QStringLiteral("cmdMakeMap"));
        poll.stop();
        EXPECT_NE(seen, nullptr) << cancel;
        EXPECT_TRUE(busyCursor) << cancel;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << cancel;
        if (cancel) {
            ASSERT_NE(wizard(), nullptr);
            EXPECT_EQ(lastBox().title, QStringLiteral("Map Not Written"));
            EXPECT_TRUE(lastBox().text.contains(QString::fromLatin1(kWaitStoppedReason)))
                << lastBox().text.toStdString();
            EXPECT_FALSE(fs::exists(m_maps.path() / "vyxPatient2"));
        } else {
            EXPECT_EQ(wizard(), nullptr);
            EXPECT_EQ(lastBox().title, QStringLiteral("Nice Work!"));
            EXPECT_TRUE(fs::exists(m_maps.path() / "vyxPatient2" / "vyxPatient2.level"));
        }
        held.reset();
    }
}

// A Yes overwrites the old map: "Nice Work!" comes at once, and the old map
// is removed meanwhile, its own files carried over and nothing hidden left.
TEST_F(Wizard, AnOverwriteRemovesTheOldMapOffTheUsersWait)
{
    fs::create_directory(m_maps.path() / "vyxAgain2");
    // One file that is the user's own and one under a name the new map writes too: the first must
    // come through unchanged, the second must be replaced.
    writeBytes(m_maps.path() / "vyxAgain2" / "MyNotes.txt", "the user's own");
    writeBytes(m_maps.path() / "vyxAgain2" / "Resources.missphere", "old sphere");
    startMap(QStringLiteral("Again"), QStringLiteral("2"));
    for (int step = 1; step <= 7; ++step)
        doStep(step, step == 7 ? 'D' : (step == 1 || step == 3 || step == 6 ? 'R' : 'N'));
    m_boxes->setNextAnswer(true);
    click(QStringLiteral("cmdMakeMap"));
    EXPECT_EQ(lastBox().title, QStringLiteral("Nice Work!"));
    // The old map may still be in removal when the click returns, so the folder is looked at every
    // 10 ms. The limit of 5 seconds turns a removal that never finishes into a failed check
    // instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!stagingLeftovers(m_maps.path()).empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(stagingLeftovers(m_maps.path()).empty());
    EXPECT_EQ(readBytes(m_maps.path() / "vyxAgain2" / "MyNotes.txt"), "the user's own");
    EXPECT_NE(readBytes(m_maps.path() / "vyxAgain2" / "Resources.missphere"), "old sphere");
}

TEST_F(Wizard, AnExistingFolderIsAskedAboutAndRenamed)
{
    // Differs from the map's vyxTwice2 only in case, and must still count as the same folder, even
    // on a file system that tells the two apart.
    fs::create_directory(m_maps.path() / "VYXTWICE2");
    startMap(QStringLiteral("Twice"), QStringLiteral("2"));
    for (int step = 1; step <= 7; ++step)
        doStep(step, step == 7 ? 'D' : (step == 1 || step == 3 || step == 6 ? 'R' : 'N'));
    m_boxes->setNextAnswer(false);
    click(QStringLiteral("cmdMakeMap"));
    // Counted from the end, the boxes are the question, the notice of the new name and the closing
    // message. With fewer than three the unsigned subtraction below would wrap round, hence an
    // assertion that stops the test.
    ASSERT_GE(m_boxes->shown.size(), 3u);
    const MessageBox& question = m_boxes->shown[m_boxes->shown.size() - 3];
    // The question names the folder as it is on disk.
    EXPECT_EQ(question.text, QStringLiteral("folder VYXTWICE2 already exists. Overwrite map?"));
    EXPECT_EQ(question.title, QStringLiteral("Problem"));
    EXPECT_EQ(question.buttons, MessageBox::Buttons::YesNo);
    const MessageBox& renamed = m_boxes->shown[m_boxes->shown.size() - 2];
    // The added letter goes between the name and the player count: vyxTwice2 becomes vyxTwiceA2.
    EXPECT_EQ(renamed.text, QStringLiteral("Folder name changed to: vyxTwiceA2"));
    EXPECT_EQ(renamed.title, QString());
    EXPECT_TRUE(fs::exists(m_maps.path() / "vyxTwiceA2" / "vyxTwiceA2.level"));
}

// Without a printer of its own a QString would be listed by GoogleTest as a container, character
// by character. The cases cover plain ASCII, a letter that takes two bytes in UTF-8, and a null
// string, which prints as empty quotes.
TEST(GuiFixture, AFailingCheckShowsAQStringAsItsText)
{
    EXPECT_EQ(::testing::PrintToString(QStringLiteral("txtMapName")), "\"txtMapName\"");
    EXPECT_EQ(::testing::PrintToString(QString::fromUtf8("R\u00e9gion 2")), "\"R\u00e9gion 2\"");
    EXPECT_EQ(::testing::PrintToString(QString()), "\"\"");
}

}  // namespace
}  // namespace kestrune::test
