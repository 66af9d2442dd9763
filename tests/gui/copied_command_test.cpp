/*
 * Drives the map wizard through its dialogs with fixed values and checks that the maker command it
 * puts on the clipboard recreates the same level folder. Each Walk holds one set of values; walk()
 * turns it into clicks, slider moves and typing, and leaves the branching resources step to
 * giveResources(). The tests copy the command while the plan points at a second folder, point the
 * plan back, make the map in the wizard, run the command in a shell and compare both trees. These
 * phases share the plan's mapsRoot, so its swaps must keep that order.
 */
#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTest>

#include "generate/back_music.h"
#include "gui_fixture.h"
#include "support/folder_tree.h"

namespace kestrune::test {
namespace {

namespace fs = std::filesystem;

// One way through the wizard, each step with the values its dialog is given,
// or 'R' for Randomize and 'N' for None.
struct Walk {
    const char* name;
    int players;
    std::optional<std::array<int, 3>> size;  // X, Z, spread; none: Randomize
    // 'G' here, as for crystals and gates, opens the dialog and gives it the values that follow;
    // another letter goes to doStep() as it is.
    char ships;
    std::vector<std::pair<const char*, int>> fleet;
    char resources;  // 'R', 'A' automatic, 'M' manual
    // Elements 2 and 4 are read only when the percentage is not 0, elements 3 and 5 only when it
    // is not 100.
    std::array<int, 6> automatic{};  // total, percent, asteroid and dust pockets, their size classes
    // For example {1, 2, 3, 4, 5, 6, 2, 7000} is weights 1 to 5, then 6 rocks in 2 groups with
    // radius 7000.
    std::vector<std::vector<int>> asteroidTypes;  // W0..W4, rocks, groups, radius
    std::vector<std::vector<int>> dustTypes;  // W0..W3, clouds, groups, radius
    std::vector<int> centerAsteroids;  // W0..W4, rocks, radius; empty: left as it opens
    std::vector<int> centerDust;
    // Set, it answers Yes to the question that ends the resources step and fills four boxes; none
    // answers No.
    std::optional<std::array<int, 4>> patch;
    char crystals;
    std::array<int, 2> crystalCounts{};
    char gates;
    std::array<int, 3> gateCounts{};
    std::optional<std::pair<int, int>> look;  // background 1..17, music 0..49; none: Randomize
    // Only a null pointer keeps the suggestion; a pointer to any text replaces it.
    const char* description;  // none: the suggested text
};

// The wizard walked through its windows, its maker command copied and run
// through the shell with the real maker: both write the same level folder.
class CopiedCommand : public GuiTest {
protected:
    // Takes the steps in the wizard's order. A failed ASSERT returns from this method alone, so
    // callers have to look at HasFatalFailure() before they go on.
    void walk(const Walk& w)
    {
        ASSERT_NE(startMap(QString::fromLatin1(w.name), QString::number(w.players)), nullptr);
        if (w.size) {
            click(QStringLiteral("cmdMapSize"));
            slide(QStringLiteral("frmMapSize"), QStringLiteral("sldrXsize"), (*w.size)[0]);
            slide(QStringLiteral("frmMapSize"), QStringLiteral("sldrZsize"), (*w.size)[1]);
            slide(QStringLiteral("frmMapSize"), QStringLiteral("sld3DPlay"), (*w.size)[2]);
            clickIn(QStringLiteral("frmMapSize"), QStringLiteral("cmdOK"));
        } else {
            doStep(1, 'R');
        }
        if (w.ships == 'G') {
            click(QStringLiteral("cmdStartShips"));
            // The count boxes are numbered from 1 in the order ships are added, so the increment
            // comes before use: the first ship's count goes to txtNumShips(1).
            int row = 0;
            for (const auto& [type, count] : w.fleet) {
                auto* list = find<QListWidget>(QStringLiteral("lstShips"));
                const auto items = list->findItems(QString::fromLatin1(type), Qt::MatchExactly);
                ASSERT_EQ(items.size(), 1) << type;
                list->setCurrentItem(items.first());
                clickIn(QStringLiteral("frmStartships"), QStringLiteral("cmdAdd"));
                retype(QStringLiteral("txtNumShips(%1)").arg(++row), count);
            }
            clickIn(QStringLiteral("frmStartships"), QStringLiteral("Command1"));
        } else {
            doStep(2, w.ships);
        }
        if (w.resources == 'R')
            doStep(3, 'R');
        else
            giveResources(w);
        // A fatal failure inside giveResources() does not end walk(), so this stops it when the
        // resources step was not completed.
        ASSERT_EQ(enabledStep(), 4) << w.name;
        if (w.crystals == 'G') {
            click(QStringLiteral("cmdCrystals"));
            slide(QStringLiteral("frmCrystals"), QStringLiteral("sldLargeCrystals"), w.crystalCounts[0]);
            slide(QStringLiteral("frmCrystals"), QStringLiteral("sldSmallCrystals"), w.crystalCounts[1]);
            clickIn(QStringLiteral("frmCrystals"), QStringLiteral("Command1"));
        } else {
            doStep(4, w.crystals);
        }
        if (w.gates == 'G') {
            click(QStringLiteral("cmdSlipGates"));
            // Same order as gateCounts: {2, 1, 3} means 2 large, 1 medium and 3 small.
            const char* sliders[] = {"sldLargeGate", "sldMediumGate", "sldSmallGate"};
            for (int i = 0; i < 3; ++i)
                slide(QStringLiteral("frmSlipGates"), QString::fromLatin1(sliders[i]), w.gateCounts[std::size_t(i)]);
            clickIn(QStringLiteral("frmSlipGates"), QStringLiteral("cmdOK"));
        } else {
            doStep(5, w.gates);
        }
        if (w.look) {
            click(QStringLiteral("cmdBackMusic"));
            // Backgrounds count from 1 but rows from 0, so background 4 is row 3; music counts
            // from 0, so music 7 is row 7.
            clickRow(QStringLiteral("lstBackGrounds"), w.look->first - 1);
            clickRow(QStringLiteral("lstMusic"), w.look->second);
            clickIn(QStringLiteral("frmBackMusic"), QStringLiteral("Command1"));
        } else {
            doStep(6, 'R');
        }
        click(QStringLiteral("cmdDescription"));
        if (w.description)
            find<QPlainTextEdit>(QStringLiteral("txtDescription"))->setPlainText(QString::fromUtf8(w.description));
        clickIn(QStringLiteral("frmDescription"), QStringLiteral("Command1"));
        // Step 8 is enabled once all seven choices are made, which Make Map needs.
        ASSERT_EQ(enabledStep(), 8) << w.name;
        // What the dialogs were given reached the map.
        if (w.look) {
            EXPECT_EQ(m_plan.backgroundName, backgroundNameFor(w.look->first));
            EXPECT_EQ(m_plan.musicName, musicNameFor(w.look->second));
        }
        if (w.patch) {
            // The plan's entries are read at 1 to 4, the walk's at 0 to 3: with {1, 2, 3, 4},
            // entry 3 must hold 3.
            for (int k = 1; k <= 4; ++k)
                EXPECT_EQ(m_plan.startPatchRocks.at(std::size_t(k)), (*w.patch)[std::size_t(k - 1)]);
        } else if (w.resources != 'R') {
            // Checked only for resources given by hand, where the question was answered No; a
            // Randomize draw decides about patches itself, so nothing is expected of it.
            EXPECT_TRUE(m_plan.startPatchCenters.empty());
        }
    }

    // Both the automatic and the manual branch end in the same question about start patches, so
    // the patch boxes are filled once, after either of them.
    void giveResources(const Walk& w)
    {
        const QString form = QStringLiteral("frmResources");
        click(QStringLiteral("cmdResources"));
        if (w.resources == 'A') {
            clickIn(form, QStringLiteral("optAutomatic"));
            slide(form, QStringLiteral("sldTotalRUs"), w.automatic[0]);
            slide(form, QStringLiteral("sldPercentAsteroids"), w.automatic[1]);
            clickIn(form, QStringLiteral("cmdContinue"));
            // At 0 percent the asteroid values are skipped, at 100 the dust values. A share of 60
            // sets both.
            if (w.automatic[1] != 0) {
                slide(form, QStringLiteral("sldNumAsteroidPockets"), w.automatic[2]);
                clickIn(form, QStringLiteral("optAst(%1)").arg(w.automatic[4]));
            }
            if (w.automatic[1] != 100) {
                slide(form, QStringLiteral("sldNumDustPockets"), w.automatic[3]);
                clickIn(form, QStringLiteral("optDust(%1)").arg(w.automatic[5]));
            }
            // The answer is queued before the click, because the question comes up while the click
            // is being handled.
            m_boxes->setNextAnswer(w.patch.has_value());
            clickIn(form, QStringLiteral("cmdContinue2"));
        } else {
            clickIn(form, QStringLiteral("optManual"));
            // Each type gets its own Add click and its dialog is closed by pocket() before the
            // next one opens.
            for (const auto& type : w.asteroidTypes) {
                clickIn(form, QStringLiteral("cmdAddAst"));
                pocket(QStringLiteral("frmAsteroidData"), QStringLiteral("txtAsteroid%1"), 5, type, true);
            }
            for (const auto& type : w.dustTypes) {
                clickIn(form, QStringLiteral("cmdAddDust"));
                pocket(QStringLiteral("frmDustCloudData"), QStringLiteral("txtDust%1"), 4, type, true);
            }
            // The check also protects pocket(), which indexes its values without testing their
            // number.
            if (!w.centerAsteroids.empty()) {
                clickIn(form, QStringLiteral("cmdCenterAst"));
                pocket(QStringLiteral("frmCenterAsteroids"), QStringLiteral("txtAsteroid%1"), 5, w.centerAsteroids,
                       false);
            }
            if (!w.centerDust.empty()) {
                clickIn(form, QStringLiteral("cmdCenterDust"));
                pocket(QStringLiteral("frmCenterDust"), QStringLiteral("txtDust%1"), 4, w.centerDust, false);
            }
            m_boxes->setNextAnswer(w.patch.has_value());
            clickIn(form, QStringLiteral("cmdContinue3"));
        }
        if (w.patch) {
            for (int k = 1; k <= 4; ++k)
                retype(QStringLiteral("txtNumAst%1").arg(k), (*w.patch)[std::size_t(k - 1)]);
            clickIn(QStringLiteral("frmStartRUs"), QStringLiteral("cmdOK"));
        }
    }

    // A pocket dialog's weights, count, groups (pocket types only) and radius.
    void pocket(const QString& form, const QString& weightBox, int weights, const std::vector<int>& values, bool groups)
    {
        // One index runs through the values in dialog order, so their number must be the weights
        // plus two, plus one with groups. An asteroid type takes 8 (radius at index 7), center
        // asteroids 7 (radius at 6), and center dust 6 (radius at 5).
        std::size_t i = 0;
        for (int k = 0; k < weights; ++k)
            retype(weightBox.arg(k), values[i++]);
        // The number of weights also tells the two kinds apart: five for asteroids, four for dust.
        const bool asteroid = weights == 5;
        retype(asteroid ? QStringLiteral("txtNumRocks") : QStringLiteral("txtNumClouds"), values[i++]);
        if (groups)
            retype(QStringLiteral("txtNumSubSets"), values[i++]);
        slide(form, QStringLiteral("sldPocketSize"), values[i]);
        clickIn(form, QStringLiteral("cmdOK"));
    }

    // A click on a list's row, as the mouse gives it.
    void clickRow(const QString& name, int row)
    {
        auto* list = find<QListWidget>(name);
        ASSERT_NE(list, nullptr) << name.toStdString();
        // The row's rectangle is in viewport coordinates, so a row scrolled out of sight would put
        // the click outside the visible list. The row has to exist.
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        settle();
    }

    void retype(const QString& name, int value)
    {
        auto* box = find<QLineEdit>(name);
        ASSERT_NE(box, nullptr) << name.toStdString();
        // Without this the typed digits would be added to the number already in the box.
        box->clear();
        QTest::keyClicks(box, QString::number(value));
    }

    static FolderTree levelFolders(const fs::path& maps)
    {
        FolderTree tree = folderTree(maps);
        // rfind() with position 0 matches only at the start of the path, so entries that begin
        // with the prefix are dropped and the same name deeper in the tree is kept.
        std::erase_if(tree, [](const auto& entry) { return entry.first.rfind(".kestrune-", 0) == 0; });
        return tree;
    }

    // Runs a command line through the shell, the real maker first on the PATH.
    static int runInShell(const QString& command)
    {
        // KESTRUNE_MAKER_DIR is joined at compile time, so it must be a string literal, and its
        // single quotes keep spaces in it whole. Only standard output is thrown away; error
        // messages still show up in the test log.
        const std::string line = "PATH='" KESTRUNE_MAKER_DIR "':\"$PATH\"; " + command.toStdString() + " >/dev/null";
        // This is the status as system() reports it, not a plain exit code, so callers compare it
        // with 0 only.
        return std::system(line.c_str());
    }

    QString copiedCommand()
    {
        // Cleared first, so that an action that copies nothing gives an empty text and not an
        // earlier command. The command names the mapsRoot in force at this moment.
        QApplication::clipboard()->clear();
        m_main->findChild<QAction*>(QStringLiteral("mnuCopyCommand"))->trigger();
        return QApplication::clipboard()->text();
    }
};

// Between them the walks cover manual pockets with centers, automatic shares of 60, 100 and 0
// percent, Randomize at each step and None where a step has it. The first description mixes
// quotes, a newline, shell characters and non-ASCII bytes, which must all pass through the shell
// unchanged.
const Walk kWalks[] = {
    {"Hand Made Two",
     2,
     std::array{60000, 20000, 40},
     'G',
     {{"sRecon", 3}, {"sWorker", 2}, {"sAcv", 0}},
     'M',
     {},
     {{1, 2, 3, 4, 5, 6, 2, 7000}, {0, 9, 0, 9, 0, 12, 1, 20000}, {3, 0, 0, 0, 1, 4, 0, 1000}},
     {{5, 5, 5, 5, 8, 3, 3000}},
     {1, 1, 1, 1, 1, 9, 4000},
     {2, 0, 2, 0, 6, 5000},
     std::array{1, 2, 3, 4},
     'G',
     {3, 2},
     'G',
     {2, 1, 3},
     std::pair{4, 7},
     "Two lines, 'quoted' and \"double\"\n$HOME `date` \\ %PATH% & | ; * ? [a]\n\xc3\xa9t\xc3\xa9"},
    {"Five Automatic",
     5,
     std::nullopt,
     'N',
     {},
     'A',
     {1500000, 60, 40, 30, 0, 1},
     {},
     {},
     {},
     {},
     std::nullopt,
     'R',
     {},
     'N',
     {},
     std::nullopt,
     nullptr},
    {"Eight Asteroids",
     8,
     std::array{200000, 100000, 0},
     'R',
     {},
     'A',
     {3000000, 100, 120, 1, 2, 2},
     {},
     {},
     {},
     {},
     std::array{5, 0, 0, 9},
     'G',
     {20, 20},
     'G',
     {16, 16, 16},
     std::pair{17, 0},
     "Eight"},
    {"Eight Dust",
     8,
     std::array{120000, 50000, 100},
     'G',
     {{"sDreadnought", 99}, {"sLeech", 1}},
     'A',
     {200000, 0, 1, 120, 2, 0},
     {},
     {},
     {},
     {},
     std::nullopt,
     'N',
     {},
     'R',
     {},
     std::pair{1, 49},
     ""},
    {"All Random",
     3,
     std::nullopt,
     'R',
     {},
     'R',
     {},
     {},
     {},
     {},
     {},
     std::nullopt,
     'R',
     {},
     'R',
     {},
     std::nullopt,
     nullptr},
    {"None Where There Is",
     4,
     std::nullopt,
     'N',
     {},
     'R',
     {},
     {},
     {},
     {},
     {},
     std::nullopt,
     'N',
     {},
     'N',
     {},
     std::nullopt,
     nullptr},
};

TEST_F(CopiedCommand, TheMakerRunFromItWritesTheWizardsFolder)
{
    for (const Walk& w : kWalks) {
        SCOPED_TRACE(w.name);
        // New for each walk, while the wizard's folder collects the maps of all of them.
        TempFolder makerMaps;
        const std::string wizardMaps = m_plan.mapsRoot;
        walk(w);
        if (HasFatalFailure())
            return;
        // Copied while the maker's folder is in force; the map itself is
        // made in the wizard's.
        m_plan.mapsRoot = makerMaps.path().string();
        const QString command = copiedCommand();
        m_plan.mapsRoot = wizardMaps;
        ASSERT_TRUE(command.startsWith(QStringLiteral("kestrune-make "))) << command.toStdString();

        // Picks extra button 1 of the box that Make Map brings up, the one that copies the
        // command.
        m_boxes->setNextAnswer(MessageAnswer::extra(1));
        click(QStringLiteral("cmdMakeMap"));
        ASSERT_EQ(wizard(), nullptr);
        ASSERT_EQ(lastBox().title, QStringLiteral("Nice Work!"));
        ASSERT_EQ(lastBox().extraButtons.value(1), QStringLiteral("Copy Maker &Command"));
        // "Nice Work!"'s button copies the same command, with the folder the map went to.
        EXPECT_EQ(QApplication::clipboard()->text(),
                  QString(command).replace(QString::fromStdString(makerMaps.path().string()),
                                           QString::fromStdString(wizardMaps)));

        ASSERT_EQ(runInShell(command), 0) << command.toStdString();
        const FolderTree makerTree = levelFolders(makerMaps.path());
        FolderTree wizardTree = levelFolders(wizardMaps);
        // Earlier walks left their maps in the wizard's folder, so only paths the maker wrote as
        // well are compared.
        std::erase_if(wizardTree, [&](const auto& entry) { return !makerTree.contains(entry.first); });
        // With an empty maker tree the filter would empty the other one too, and the comparison
        // would pass without proving anything.
        ASSERT_FALSE(makerTree.empty());
        EXPECT_EQ(wizardTree, makerTree) << command.toStdString();
    }
}

// The seed typed with the keys, the command taken from the clipboard and
// compared with the line a user would write by hand, then pasted into the
// shell; Draw Again and Make Another change only its seed.
TEST_F(CopiedCommand, TheLineCopiedIsTheOneWrittenByHandForEveryLimitAndSeed)
{
    // Many values sit at an end of their range. The six automatic numbers become
    // auto:200000:50:1:120:small:mix, with size classes 0 and 2 written as words.
    const Walk w{"Keys Typed",
                 2,
                 std::array{200000, 100000, 100},
                 'N',
                 {},
                 'A',
                 {200000, 50, 1, 120, 0, 2},
                 {},
                 {},
                 {},
                 {},
                 std::array{0, 0, 0, 99},
                 'G',
                 {0, 20},
                 'G',
                 {16, 0, 1},
                 std::pair{17, 0},
                 "it's $HOME!\n~ `x` #1"};
    walk(w);
    if (HasFatalFailure())
        return;
    tabTo(QStringLiteral("txtSeed"));
    // This is 2^64 - 1, the largest seed an unsigned 64-bit number holds.
    typeText(QStringLiteral("18446744073709551615"));
    press(Qt::Key_Return);
    auto* seedLabel = find<QLabel>(QStringLiteral("lblSeed"));
    EXPECT_EQ(seedLabel->text(), QStringLiteral("Seed 18446744073709551615"));
    EXPECT_TRUE(seedLabel->textInteractionFlags() & Qt::TextSelectableByMouse);

    TempFolder makerMaps;
    const std::string wizardMaps = m_plan.mapsRoot;
    // The space in the name forces quotes around the path. The test does not create this subfolder
    // itself.
    const std::string makerFolder = (makerMaps.path() / "maps dir").string();
    // The folder is inserted as given, so the caller adds any quotes. In the description, '\''
    // closes the quoted text, adds an escaped quote and opens it again.
    const auto expected = [](const std::string& maps, const char* seed) {
        return QString::fromStdString("kestrune-make 'Keys Typed' 2 --maps " + maps + " --seed " + seed +
                                      " --size 200000,100000,100 --ships none"
                                      " --resources auto:200000:50:1:120:small:mix --patch 0,0,0,99"
                                      " --crystals 0,20 --gates 16,0,1 --background 17 --music 0"
                                      " --description 'it'\\''s $HOME!\n~ `x` #1'");
    };
    m_plan.mapsRoot = makerFolder;
    const QString command = copiedCommand();
    m_plan.mapsRoot = wizardMaps;
    ASSERT_EQ(command, expected("'" + makerFolder + "'", "18446744073709551615"));
    // The wizard's own folder, a temporary one, needs no quotes.
    ASSERT_EQ(wizardMaps.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789/-_."), std::string::npos)
        << wizardMaps;

    m_boxes->setNextAnswer(MessageAnswer::extra(1));
    click(QStringLiteral("cmdMakeMap"));
    ASSERT_EQ(wizard(), nullptr);
    EXPECT_TRUE(lastBox().text.endsWith(QStringLiteral("\n\nSeed 18446744073709551615")))
        << lastBox().text.toStdString();
    EXPECT_EQ(QApplication::clipboard()->text(), expected(wizardMaps, "18446744073709551615"));
    ASSERT_EQ(runInShell(command), 0) << command.toStdString();
    const FolderTree makerTree = levelFolders(makerFolder);
    FolderTree wizardTree = levelFolders(wizardMaps);
    std::erase_if(wizardTree, [&](const auto& entry) { return !makerTree.contains(entry.first); });
    ASSERT_FALSE(makerTree.empty());
    ASSERT_EQ(wizardTree, makerTree) << command.toStdString();

    // Another like it draws from the next fresh seed, Draw Again from the one
    // after; every choice stays as it was given.
    std::uint64_t next = 7;
    // Each call hands out one number: Make Another gets 7 and Draw Again 8, so a seed drawn in
    // between would show. The source refers to a local variable and may be called only while this
    // test body runs.
    m_main->setSeedSource([&next] { return next++; });
    m_main->findChild<QAction*>(QStringLiteral("mnuMakeAnother"))->trigger();
    settle();
    ASSERT_NE(wizard(), nullptr);
    EXPECT_EQ(find<QLabel>(QStringLiteral("lblSeed"))->text(), QStringLiteral("Seed 7"));
    EXPECT_EQ(copiedCommand(), expected(wizardMaps, "7"));
    click(QStringLiteral("cmdDrawAgain"));
    EXPECT_EQ(copiedCommand(), expected(wizardMaps, "8"));
}

}  // namespace
}  // namespace kestrune::test
