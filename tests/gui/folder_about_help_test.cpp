/*
 * Drives the change-folder dialog, the About box and the resource help through the running main
 * window, and checks labels, captions, m_plan and files on disk. A folder test puts its path in
 * m_plan.mapsRoot, or keeps the one from SetUp, and then opens the dialog. It may move the tree;
 * it reads the label, and OK writes the result back to mapsRoot. The path has to be in place
 * before the dialog opens, because that is when the tree picks its starting folder. The help test
 * first needs a new map with steps 1 and 2 done, since the help buttons sit in the resources
 * window.
 */
#include <filesystem>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QTreeView>

#include "app/frm_change_folder.h"
#include "gui_fixture.h"

namespace kestrune::test {
namespace {

namespace fs = std::filesystem;

class FolderDialog : public GuiTest {
protected:
    // Goes through the menu action, as a user would, and settles so that queued events have run
    // before the lookup. The dialog is looked up afresh on each call, so take the new pointer
    // after an OK and do not keep the old one.
    frmChangeFolder* openFolderDialog()
    {
        m_main->findChild<QAction*>(QStringLiteral("mnuChangeFolder"))->trigger();
        settle();
        return find<frmChangeFolder>(QStringLiteral("frmChangeFolder"));
    }
    // This is the action's raw text: an ampersand in the path appears doubled, and a long path is
    // shortened. Compare whole paths through label() or the action's tooltip.
    QString caption() const { return m_main->findChild<QAction*>(QStringLiteral("mnuChangeFolder"))->text(); }
    // The folder OK stores, whole: the label shows it shortened where it is long.
    QString label() const { return find<QLabel>(QStringLiteral("lblFolder"))->toolTip(); }
};

// SetUp has put the temporary maps folder in mapsRoot, so OK without any move must write back the
// very same string and leave the caption naming it.
TEST_F(FolderDialog, OkAtOnceKeepsTheFolder)
{
    frmChangeFolder* dialog = openFolderDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->frame()->windowTitle(), QStringLiteral("Change Map Folder"));
    EXPECT_EQ(label(), QString::fromStdString(m_maps.path().string()));
    EXPECT_GT(find<QComboBox>(QStringLiteral("Drive1"))->count(), 0);
    screenshot(dialog, QStringLiteral("change_folder_dialog"));
    clickIn(QStringLiteral("frmChangeFolder"), QStringLiteral("cmdOK"));
    EXPECT_EQ(m_plan.mapsRoot, m_maps.path().string());
    EXPECT_EQ(caption(),
              QStringLiteral("Change Map Folder <currently - %1>").arg(QString::fromStdString(m_maps.path().string())));
}

TEST_F(FolderDialog, AnotherFolderChangesWhereTheNextMapGoes)
{
    // Both folders are made before the tree looks at Other, because the model is told not to watch
    // for changes and could miss a later one.
    fs::create_directories(m_maps.path() / "Other" / "Maps");
    startMap(QStringLiteral("Moved"), QStringLiteral("2"));
    for (int step = 1; step <= 7; ++step)
        doStep(step, step == 7 ? 'D' : (step == 1 || step == 3 || step == 6 ? 'R' : 'N'));

    // The folder can change while the wizard is open.
    frmChangeFolder* dialog = openFolderDialog();
    auto* tree = find<QTreeView>(QStringLiteral("Dir1"));
    // Makes Other the tree's current index; the search below goes through the children of that
    // index.
    dialog->moveTo(QString::fromStdString((m_maps.path() / "Other").string()));
    const auto* model = tree->model();
    // The model lists a folder from a thread of its own: wait for it, with a limit, however busy the machine.
    QModelIndex maps;
    // settle() inside the condition lets the model's queued results arrive between tries. The row
    // is found by its text, as its number depends on what else has been listed, and a valid index
    // ends the wait.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            settle();
            for (int row = 0; row < model->rowCount(tree->currentIndex()); ++row)
                if (model->index(row, 0, tree->currentIndex()).data().toString() == QStringLiteral("Maps"))
                    maps = model->index(row, 0, tree->currentIndex());
            return maps.isValid();
        },
        10000));
    // Emitting the signal stands for a double-click and spares the test from working out where the
    // row is on the screen.
    emit tree->doubleClicked(maps);
    const QString chosen = QString::fromStdString((m_maps.path() / "Other" / "Maps").string());
    EXPECT_EQ(label(), chosen);
    clickIn(QStringLiteral("frmChangeFolder"), QStringLiteral("cmdOK"));
    EXPECT_EQ(caption(), QStringLiteral("Change Map Folder <currently - %1>").arg(chosen));

    // The map was begun before the folder changed, yet it must land in the new one. Name Moved
    // with 2 players gives vyxMoved2, both for the map's folder and for the level file in it.
    click(QStringLiteral("cmdMakeMap"));
    EXPECT_TRUE(fs::exists(m_maps.path() / "Other" / "Maps" / "vyxMoved2" / "vyxMoved2.level"));
}

TEST_F(FolderDialog, AMissingFolderIsKeptAndTheTreeOpensAtItsNearestAncestor)
{
    // Neither "not" nor "there" exists, so the nearest ancestor on disk is the temporary maps
    // folder. The tree opens there while the label goes on showing the full missing path.
    const QString missing = QString::fromStdString((m_maps.path() / "not" / "there").string());
    m_plan.mapsRoot = missing.toStdString();
    frmChangeFolder* dialog = openFolderDialog();
    EXPECT_EQ(label(), missing);
    EXPECT_TRUE(find(QStringLiteral("lblMissing"))->isVisible());
    auto* tree = find<QTreeView>(QStringLiteral("Dir1"));
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    EXPECT_EQ(model->filePath(tree->currentIndex()), QString::fromStdString(m_maps.path().string()));
    clickIn(QStringLiteral("frmChangeFolder"), QStringLiteral("cmdOK"));
    // The tree's position must not leak into the result: as nobody moved it, OK stores the missing
    // path and not the ancestor.
    EXPECT_EQ(m_plan.mapsRoot, missing.toStdString());

    // A move of the tree stores where it is; a root keeps its separator.
    dialog = openFolderDialog();
    dialog->moveTo(QStringLiteral("/"));
    EXPECT_EQ(label(), QStringLiteral("/"));
    EXPECT_FALSE(find(QStringLiteral("lblMissing"))->isVisible());
    clickIn(QStringLiteral("frmChangeFolder"), QStringLiteral("cmdOK"));
    EXPECT_EQ(m_plan.mapsRoot, "/");
    EXPECT_EQ(caption(), QStringLiteral("Change Map Folder <currently - />"));
}

TEST_F(FolderDialog, TheTreeOpensAtTheFolderWithHiddenFoldersAndPathsShownAsTheyAre)
{
    // Enough folders beside it that the current one is out of sight unless scrolled to.
    for (int i = 0; i < 60; ++i)
        fs::create_directories(m_maps.path() / ("a" + std::to_string(100 + i)));
    // The first part starts with a dot, so it counts as hidden. The slash in the closing tag is a
    // path separator too, so the last literal makes two nested folders. The whole path still reads
    // as rich text to a label that guesses its format.
    const fs::path deep = m_maps.path() / ".wine" / "drive_c" / "R&D <b>x</b>";
    fs::create_directories(deep);
    m_plan.mapsRoot = deep.string();
    // mapsRoot was set directly and not through the dialog's OK, so the caption has to be renewed
    // by hand.
    m_main->refreshFolderCaption();
    // In an action's text a single ampersand marks the shortcut letter and is not drawn; doubling
    // it makes the menu show R&D as it is.
    EXPECT_EQ(caption(),
              QStringLiteral("Change Map Folder <currently - %1>")
                  .arg(QString::fromStdString(deep.string()).replace(QStringLiteral("&"), QStringLiteral("&&"))));
    openFolderDialog();
    // With automatic format detection the tags in the path would be rendered and vanish from the
    // text.
    EXPECT_EQ(find<QLabel>(QStringLiteral("lblFolder"))->textFormat(), Qt::PlainText);
    EXPECT_EQ(label(), QString::fromStdString(deep.string()));
    auto* tree = find<QTreeView>(QStringLiteral("Dir1"));
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    // Both halves are needed: the right folder must be current, and the middle of its row must lie
    // inside the viewport. A current index alone can be scrolled out of view.
    const auto shown = [&] {
        const QModelIndex current = tree->currentIndex();
        return model->filePath(current) == QString::fromStdString(deep.string()) &&
               tree->viewport()->rect().contains(tree->visualRect(current).center());
    };
    for (int attempt = 0; attempt < 300 && !shown(); ++attempt)
        QTest::qWait(10);
    // Still there once the model has read and sorted the folders on the way.
    QTest::qWait(300);
    EXPECT_TRUE(shown());
    // Without the hidden filter the model would leave out .wine, and the tree could not reach the
    // folders under it.
    EXPECT_TRUE(model->filter() & QDir::Hidden);
    EXPECT_TRUE(model->testOption(QFileSystemModel::DontWatchForChanges));
}

// Files such as /proc/kmsg block whoever reads them: the tree never opens one.
// A path longer than the room for it is shortened in the middle, in the
// dialog and in the Options menu, with the whole path as the tooltip.
TEST_F(FolderDialog, LongPathsAreShortenedInTheMiddle)
{
    // Each part is 26 characters and a number, so the twelve parts and their separators add 338
    // characters to the base path. That is meant to be wider than the label and the menu can show.
    fs::path deep = m_maps.path();
    for (int i = 0; i < 12; ++i)
        deep /= "a-rather-long-folder-name-" + std::to_string(i);
    fs::create_directories(deep);
    m_plan.mapsRoot = deep.string();
    m_main->refreshFolderCaption();
    const QString whole = QString::fromStdString(deep.string());
    auto* action = m_main->findChild<QAction*>(QStringLiteral("mnuChangeFolder"));
    EXPECT_EQ(action->toolTip(), whole);
    EXPECT_TRUE(action->text().contains(QStringLiteral("…"))) << action->text().toStdString();
    // Shortening in the middle keeps both ends, so the last folder's number survives, followed by
    // the bracket that closes the caption.
    EXPECT_TRUE(action->text().endsWith(QStringLiteral("name-11>"))) << action->text().toStdString();
    // Measured in the action's own font: the menu entry must fit the width of the screen the main
    // window is on.
    EXPECT_LE(QFontMetrics(action->font()).horizontalAdvance(action->text()),
              m_main->screen()->availableSize().width());

    openFolderDialog();
    auto* shown = find<QLabel>(QStringLiteral("lblFolder"));
    EXPECT_EQ(shown->toolTip(), whole);
    // The first four characters and the last folder must remain, with the ellipsis somewhere
    // between them.
    EXPECT_TRUE(shown->text().startsWith(whole.left(4))) << shown->text().toStdString();
    EXPECT_TRUE(shown->text().contains(QStringLiteral("…")));
    EXPECT_TRUE(shown->text().endsWith(QStringLiteral("name-11")));
    // Here the limit is the label's own width as laid out, not the screen's.
    EXPECT_LE(shown->fontMetrics().horizontalAdvance(shown->text()), shown->width());
    clickIn(QStringLiteral("frmChangeFolder"), QStringLiteral("cmdOK"));
    // OK must store the whole path, never the shortened text of the label.
    EXPECT_EQ(m_plan.mapsRoot, deep.string());
}

// Tab goes as the eye does: the tree, the drive list below it, OK.
TEST_F(FolderDialog, TabFollowsTheTreeTheDrivesAndOk)
{
    openFolderDialog();
    find(QStringLiteral("Dir1"))->setFocus();
    // Starts with the focused widget and adds one name per Tab. Three presses give four names, and
    // the return to Dir1 shows that nothing else stands in the cycle.
    QStringList seen{focusName()};
    for (int i = 0; i < 3; ++i) {
        press(Qt::Key_Tab);
        seen << focusName();
    }
    EXPECT_EQ(seen, (QStringList{"Dir1", "Drive1", "cmdOK", "Dir1"}));
}

// A maps folder the user may not read is called that, not "does not exist
// yet", and so is a file in its place.
TEST_F(FolderDialog, AnUnreadableFolderSaysSo)
{
    writeBytes(m_maps.path() / "file", "not a folder");
    m_plan.mapsRoot = (m_maps.path() / "file").string();
    openFolderDialog();
    EXPECT_EQ(find<QLabel>(QStringLiteral("lblMissing"))->text(), QStringLiteral("This is a file, not a folder."));
    // Ends this dialog so that the next opening reads the new mapsRoot.
    clickIn(QStringLiteral("frmChangeFolder"), QStringLiteral("cmdOK"));

    const fs::path locked = m_maps.path() / "locked";
    fs::create_directory(locked);
    fs::permissions(locked, fs::perms::none);
    // Taking all permissions away does not stop root from reading. The test asks whether the
    // folder is still readable and skips if so, as the message could not appear then.
    if (QFileInfo(QString::fromStdString(locked.string())).isReadable()) {
        // The permissions are given back on both ways out, here and at the end, so that the folder
        // can be listed and removed again. The checks between are EXPECTs, which let the test run
        // on to its last line after a failure.
        fs::permissions(locked, fs::perms::owner_all);
        GTEST_SKIP() << "this account reads every folder (root)";
    }
    m_plan.mapsRoot = locked.string();
    openFolderDialog();
    auto* note = find<QLabel>(QStringLiteral("lblMissing"));
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), QStringLiteral("This folder cannot be read."));
    fs::permissions(locked, fs::perms::owner_all);
}

// Lists /proc as the sample: directoryLoaded has to arrive for it within the limit, which a tree
// that waited on reading an entry's contents would not manage.
TEST_F(FolderDialog, AFolderOfFilesThatBlockOpensAtOnce)
{
    frmChangeFolder* dialog = openFolderDialog();
    auto* model = qobject_cast<QFileSystemModel*>(find<QTreeView>(QStringLiteral("Dir1"))->model());
    bool loaded = false;
    // Connected before the move, so that the signal cannot be missed. It comes for other folders
    // too, hence the comparison with the path; once true, loaded stays true.
    const auto connection =
        QObject::connect(model, &QFileSystemModel::directoryLoaded, dialog,
                         [&](const QString& path) { loaded = loaded || path == QStringLiteral("/proc"); });
    dialog->moveTo(QStringLiteral("/proc"));
    for (int attempt = 0; attempt < 500 && !loaded; ++attempt)
        QTest::qWait(10);
    // The lambda holds loaded by reference and the dialog is still open when the test returns, so
    // the connection must end before that variable goes.
    QObject::disconnect(connection);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(label(), QStringLiteral("/proc"));
}

// Enter and the keypad's Enter in the tree open the folder under the cursor
// there, and leave the dialog open; OK then stores it.
TEST_F(FolderDialog, EitherEnterInTheTreeOpensTheFolderUnderTheCursor)
{
    // The only folder inside the maps folder, so its row count is 1 and one press of Down from the
    // parent lands on it.
    fs::create_directories(m_maps.path() / "Inner");
    const QString inner = QString::fromStdString((m_maps.path() / "Inner").string());
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_Return, Qt::NoModifier}, std::pair{Qt::Key_Enter, Qt::KeypadModifier}}) {
        // Needed on the second pass, because the first one stored Inner.
        m_plan.mapsRoot = m_maps.path().string();
        openFolderDialog();
        auto* tree = find<QTreeView>(QStringLiteral("Dir1"));
        auto* model = qobject_cast<QFileSystemModel*>(tree->model());
        // The model lists a folder from a thread of its own: wait for it, with a limit.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                settle();
                // The branch must be open as well as read: with it closed, Down would go to the
                // next row at the same level and not to Inner.
                return model->rowCount(tree->currentIndex()) == 1 && tree->isExpanded(tree->currentIndex());
            },
            10000));
        tabTo(QStringLiteral("Dir1"));
        press(Qt::Key_Down);
        ASSERT_EQ(model->filePath(tree->currentIndex()), inner);
        // Moving the cursor alone does not choose a folder; the label changes on Enter.
        EXPECT_EQ(label(), QString::fromStdString(m_maps.path().string()));
        press(key, modifiers);
        // Enter has to be used up by the tree and not end the dialog, so the form must still be
        // there.
        ASSERT_NE(find(QStringLiteral("frmChangeFolder")), nullptr) << key;
        EXPECT_EQ(label(), inner) << key;
        clickIn(QStringLiteral("frmChangeFolder"), QStringLiteral("cmdOK"));
        EXPECT_EQ(m_plan.mapsRoot, inner.toStdString()) << key;
    }
}

// Moving through the drive list by keys opens each drive's root in turn.
TEST_F(FolderDialog, ChoosingADriveOpensItsRoot)
{
    openFolderDialog();
    auto* drives = find<QComboBox>(QStringLiteral("Drive1"));
    const int start = drives->currentIndex();
    ASSERT_GE(start, 0);
    if (drives->count() < 2)
        GTEST_SKIP() << "this machine shows a single drive";
    // The bounds come first, so that -1 or an index past the end counts as unreadable and never
    // reaches itemText.
    const auto readable = [&](int index) {
        return index >= 0 && index < drives->count() && QDir(drives->itemText(index)).isReadable();
    };
    // Prefers the next drive and falls back on the one before. With start 0 of 2 drives it tries
    // index 1; if that cannot be read, index -1 fails too and the test is skipped.
    const bool down = readable(start + 1);
    if (!down && !readable(start - 1))
        GTEST_SKIP() << "no drive beside the current one can be read";
    const QString other = drives->itemText(down ? start + 1 : start - 1);
    // The key presses go to the focused widget, so the drive list needs the focus first.
    tabTo(QStringLiteral("Drive1"));
    press(down ? Qt::Key_Down : Qt::Key_Up);
    EXPECT_EQ(label(), QDir::toNativeSeparators(other));
    auto* model = qobject_cast<QFileSystemModel*>(find<QTreeView>(QStringLiteral("Dir1"))->model());
    // The model gives paths with forward slashes, so this side is put through cleanPath, while the
    // label is compared with native separators.
    EXPECT_EQ(model->filePath(find<QTreeView>(QStringLiteral("Dir1"))->currentIndex()), QDir::cleanPath(other));
    // Goes back to the first drive and then out again, so that both directions are tried and OK
    // stores the other drive's root.
    press(down ? Qt::Key_Up : Qt::Key_Down);
    EXPECT_EQ(label(), QDir::toNativeSeparators(drives->itemText(start)));
    press(down ? Qt::Key_Down : Qt::Key_Up);
    clickIn(QStringLiteral("frmChangeFolder"), QStringLiteral("cmdOK"));
    EXPECT_EQ(m_plan.mapsRoot, QDir::toNativeSeparators(other).toStdString());
}

// Adds nothing to GuiTest. The class name becomes the suite name, which TearDown also uses in the
// name of the screenshot.
class AboutAndHelp : public GuiTest {};

TEST_F(AboutAndHelp, AboutShowsTitleAndVersion)
{
    m_main->findChild<QAction*>(QStringLiteral("mnuAbout"))->trigger();
    settle();
    auto* about = find<ChildForm>(QStringLiteral("frmAbout"));
    ASSERT_NE(about, nullptr);
    // The space at the end is part of the expected title.
    EXPECT_EQ(about->frame()->windowTitle(), QStringLiteral("About "));
    EXPECT_EQ(find<QLabel>(QStringLiteral("lblTitle"))->text(), QStringLiteral("Kestrune for Halcyra"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("lblVersion"))->text(), QStringLiteral("Version 1.0.0"));
    EXPECT_TRUE(find<QLabel>(QStringLiteral("lblTitle"))->font().bold());
    EXPECT_FALSE(find<QLabel>(QStringLiteral("picIcon"))->pixmap().isNull());
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("cmdOK"))->isDefault());
    screenshot(about, QStringLiteral("about_box"));
    clickIn(QStringLiteral("frmAbout"), QStringLiteral("cmdOK"));
    // clickIn settles after the click, and that also runs deferred deletions, so a closed box can
    // no longer be found.
    EXPECT_EQ(find(QStringLiteral("frmAbout")), nullptr);
}

// The help pages line by line, as the resource help describes them.
const QStringList kDistributionsPage = {
    QStringLiteral("Distributions"),
    QStringLiteral("------------------"),
    QString(),
    QStringLiteral(
        "The distributions are used in the .dist files for determining the relative proportions of each rock type. "
        "They *do not* indicate the actual number you will get in an RU pocket."),
    QString(),
    QStringLiteral("e.g)\tAsteroid0   5"),
    QStringLiteral("\tAsteroid1      7"),
    QStringLiteral("\tAsteroid2      10"),
    QStringLiteral("\tAsteroid3      3"),
    QStringLiteral("\tAsteroid4      2"),
    QString(),
    QStringLiteral("\tTotal   =      27"),
    QString(),
    QStringLiteral("     Now say you want 50 rocks in a pocket:"),
    QString(),
    QStringLiteral("     Actual number of Asteroid0 = (5/27) x 50 = 9.25 =\t9"),
    QStringLiteral("     Actual number of Asteroid1 = (7/27) x 50 = 12.96 =\t12"),
    QStringLiteral("     Actual number of Asteroid2 = (10/27) x 50 = 18.51 =\t18"),
    QStringLiteral("     Actual number of Asteroid3 = (3/27) x 50 = 5.55 =\t5"),
    QStringLiteral("     Actual number of Asteroid4 = (2/27) x 50 = 3.70 =\t3"),
    QString(),
    QStringLiteral(
        "Note: Asteroid0's are dust motes and have no RU value. They're just the dots that appear in sensors manager."),
    QString(),
    QStringLiteral("Groups"),
    QStringLiteral("-----------"),
    QString(),
    QStringLiteral(
        "A group is just a collection of resource pockets equal to the number of players, and spaced symetrically "
        "around the map, so that each player gets the same thing."),
    QString(),
};
// One entry is one line of the page: neighbouring literals without a comma join into a single long
// line, and an empty QString is a blank one. As the last entry is blank, the expected text ends in
// two breaks.
const QStringList kPocketPage = {
    QStringLiteral("Pocket Sizes"),
    QStringLiteral("--------------------"),
    QString(),
    QStringLiteral(
        "The choices are Small, Large, and Mix. Small is in the 1000-10000m range, Large between 10000-20000m and Mix "
        "between 1000-20000m. "),
    QString(),
    QStringLiteral("Number of Asteroid/Dust Pockets"),
    QStringLiteral("--------------------------------------------------"),
    QString(),
    QStringLiteral(
        "The program takes the number you select and divides by the number of players. It uses the whole number result "
        "to determine the number of groups, and the remainder as center resources. So the if you want center "
        "resources, "
        "just choose a number that will yield a non-whole number when divided by the player number. [Sorry for the "
        "confusing method :)] "),
    QString(),
    QStringLiteral("e.g."),
    QString(),
    QStringLiteral("\tNumber of Asteroid Pockets = 89"),
    QStringLiteral("\tNumber of players = 5"),
    QString(),
    QStringLiteral("\t# of Groups = 89/5 = 17.8 = 17  (whole number result)"),
    QStringLiteral("\t# of Center Pockets = 89 - (17 x 5) = 3  (remainder)"),
    QString(),
};

// Where it fits, a window opens in the middle of the work area, both ways.
TEST_F(AboutAndHelp, AboutOpensInTheMiddleOfTheWorkArea)
{
    m_main->findChild<QAction*>(QStringLiteral("mnuAbout"))->trigger();
    settle();
    auto* about = find<ChildForm>(QStringLiteral("frmAbout"));
    ASSERT_NE(about, nullptr);
    // The position is taken from the frame around the form, and compared with the viewport the
    // frame lies in.
    const QWidget* frame = about->frame();
    const QSize area = m_main->area()->viewport()->size();
    // Centring is promised only for a window that fits, so a work area that is too small fails
    // here and not in the sums below.
    ASSERT_LT(frame->width(), area.width());
    ASSERT_LT(frame->height(), area.height());
    // Halving whole numbers can lose one pixel. A frame 301 wide in an area of 800 sits at 249,
    // and 249 + 150 = 399 against 400.
    EXPECT_NEAR(frame->x() + frame->width() / 2, area.width() / 2, 1);
    EXPECT_NEAR(frame->y() + frame->height() / 2, area.height() / 2, 1);
}

TEST_F(AboutAndHelp, EachHelpButtonShowsItsPage)
{
    startMap(QStringLiteral("Helped"), QStringLiteral("5"));
    // Steps 1 and 2 have to be done before the resources button of step 3 is used.
    doStep(1, 'R');
    doStep(2, 'N');
    // Each case holds the mode option, a button to press after it or null, the expected page, and
    // the topic. The topic is also the index in the button's name, as in cmdHelp(0).
    const std::tuple<const char*, const char*, const QStringList*, int> cases[] = {
        {"optManual", nullptr, &kDistributionsPage, 0},
        {"optAutomatic", "cmdContinue", &kPocketPage, 1},
    };
    for (const auto& [mode, first, page, topic] : cases) {
        click(QStringLiteral("cmdResources"));
        clickIn(QStringLiteral("frmResources"), QString::fromLatin1(mode));
        if (first)
            clickIn(QStringLiteral("frmResources"), QString::fromLatin1(first));
        clickIn(QStringLiteral("frmResources"), QStringLiteral("cmdHelp(%1)").arg(topic));
        EXPECT_EQ(m_main->helpTopic(), topic);
        auto* text = find<QPlainTextEdit>(QStringLiteral("Text1"));
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(text->isReadOnly());
        EXPECT_TRUE(text->textInteractionFlags() & Qt::TextSelectableByMouse);
        EXPECT_EQ(text->palette().color(QPalette::Text), QColor(0, 128, 0));
        EXPECT_DOUBLE_EQ(text->font().pointSizeF(), 9.75);
        // Every line ends with a break, the last one too.
        EXPECT_EQ(text->toPlainText(), page->join(QLatin1Char('\n')) + QLatin1Char('\n'));
        // While the help is open the resources window's frame is disabled, and OK in the help must
        // enable it again.
        EXPECT_FALSE(find(QStringLiteral("frmResources"))->parentWidget()->isEnabled());
        screenshot(find(QStringLiteral("frmHelp")), QStringLiteral("help_%1").arg(topic));
        clickIn(QStringLiteral("frmHelp"), QStringLiteral("cmdOK"));
        EXPECT_TRUE(find(QStringLiteral("frmResources"))->parentWidget()->isEnabled());
        if (topic == 0) {
            // Leave the dialog so that the next case opens it afresh.
            m_boxes->setNextAnswer(false);
            // The answer was queued before this click, because a message box is answered while the
            // click is still running.
            clickIn(QStringLiteral("frmResources"), QStringLiteral("cmdContinue3"));
            wizard()->frame()->close();
            settle();
            startMap(QStringLiteral("Helped"), QStringLiteral("5"));
            doStep(1, 'R');
            doStep(2, 'N');
        }
    }
    // The topic belongs to the run: the next map keeps the last one shown.
    m_boxes->setNextAnswer(false);
    // The second case left the resources window open, so it is finished here before the wizard
    // closes.
    clickIn(QStringLiteral("frmResources"), QStringLiteral("cmdContinue2"));
    wizard()->frame()->close();
    settle();
    startMap(QStringLiteral("Helped"), QStringLiteral("5"));
    // The last page opened was topic 1, and starting a new map must not set it back to 0.
    EXPECT_EQ(m_main->helpTopic(), 1);
}

}  // namespace
}  // namespace kestrune::test
