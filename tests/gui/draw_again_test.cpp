#include <cmath>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

#include "generate/maker_command.h"
#include "gui_fixture.h"
#include "plan/fairness.h"
#include "support/folder_tree.h"
#include "support/plan_text.h"

namespace kestrune::test {
namespace {

// Drawing the map again with the same choices: from a new seed or a typed one.
class DrawAgain : public GuiTest {
protected:
    // A map of five players with dialogs and Randomize mixed, as far as `lastStep`.
    void walkTo(int lastStep)
    {
        ASSERT_NE(startMap(QStringLiteral("Again"), QStringLiteral("5")), nullptr);
        const char* how = "DRDRRDD";
        for (int step = 1; step <= lastStep; ++step)
            doStep(step, how[step - 1]);
    }
    void useSeed(const QString& seed)
    {
        auto* box = find<QLineEdit>(QStringLiteral("txtSeed"));
        box->clear();
        QTest::keyClicks(box, seed);
        click(QStringLiteral("cmdUseSeed"));
    }
    // What the steps chose, as the maker would be told it, the seed aside.
    std::vector<std::string> choices() const { return makerArguments(wizard()->choices(), 0); }
    QString seedShown() const { return find<QLabel>(QStringLiteral("lblSeed"))->text(); }
    QString fairnessCell(int row, int column) const
    {
        const QTableWidgetItem* item = find<QTableWidget>(QStringLiteral("grdFairness"))->item(row, column);
        return item ? item->text() : QString();
    }
};

TEST_F(DrawAgain, OpensAfterStepOneAndKeepsEveryStepAndChoice)
{
    ASSERT_NE(startMap(QStringLiteral("Again"), QStringLiteral("5")), nullptr);
    for (const char* name : {"cmdDrawAgain", "txtSeed", "cmdUseSeed"})
        EXPECT_FALSE(find(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_EQ(seedShown(), QStringLiteral("Seed %1").arg(wizard()->seed()));
    doStep(1, 'D');
    for (const char* name : {"cmdDrawAgain", "txtSeed", "cmdUseSeed"})
        EXPECT_TRUE(find(QString::fromLatin1(name))->isEnabled()) << name;
    for (int step = 2; step <= 4; ++step)
        doStep(step, "DRDR"[step - 1]);

    const std::vector<std::string> before = choices();
    const std::string firstMap = planText(m_plan);
    const std::uint64_t firstSeed = wizard()->seed();
    click(QStringLiteral("cmdDrawAgain"));
    EXPECT_NE(wizard()->seed(), firstSeed);
    EXPECT_EQ(seedShown(), QStringLiteral("Seed %1").arg(wizard()->seed()));
    EXPECT_NE(planText(m_plan), firstMap);
    EXPECT_EQ(choices(), before);
    EXPECT_EQ(enabledStep(), 5);
    // The preview's table follows the new draw at once.
    const auto table = fairnessTable(m_plan);
    ASSERT_EQ(table.size(), 5u);
    EXPECT_EQ(fairnessCell(0, 1), QString::number(std::llround(table[0].nearRUs)));
    EXPECT_EQ(fairnessCell(4, 2), QString::number(std::llround(table[4].farRUs)));
    // Only the steps done are drawn: no gates yet, whatever the seed.
    EXPECT_TRUE(m_plan.largeGates.empty() && m_plan.mediumGates.empty() && m_plan.smallGates.empty());
    // The walk goes on from there.
    doStep(5, 'R');
    EXPECT_EQ(enabledStep(), 6);
}

TEST_F(DrawAgain, OneTypedSeedTwiceGivesTheSameFolder)
{
    walkTo(7);
    useSeed(QStringLiteral("12345"));
    EXPECT_EQ(wizard()->seed(), 12345u);
    EXPECT_EQ(seedShown(), QStringLiteral("Seed 12345"));
    const std::string seeded = planText(m_plan);
    click(QStringLiteral("cmdDrawAgain"));
    EXPECT_NE(planText(m_plan), seeded);
    useSeed(QStringLiteral("12345"));
    EXPECT_EQ(planText(m_plan), seeded);
    click(QStringLiteral("cmdMakeMap"));
    ASSERT_EQ(wizard(), nullptr);
    EXPECT_TRUE(lastBox().text.endsWith(QStringLiteral("\n\nSeed 12345"))) << lastBox().text.toStdString();

    // The same choices again, a new seed, then the typed one: the same folder.
    TempFolder second;
    const std::string first = m_plan.mapsRoot;
    m_plan.mapsRoot = second.path().string();
    m_main->findChild<QAction*>(QStringLiteral("mnuMakeAnother"))->trigger();
    settle();
    ASSERT_NE(wizard(), nullptr);
    EXPECT_EQ(enabledStep(), 8);
    EXPECT_NE(wizard()->seed(), 12345u);
    EXPECT_NE(planText(m_plan), seeded);
    useSeed(QStringLiteral("12345"));
    click(QStringLiteral("cmdMakeMap"));
    ASSERT_EQ(wizard(), nullptr);
    EXPECT_EQ(folderTree(second.path()), folderTree(first));
}

// The boxes of the map made last are ticked again as they were: what was
// drawn shows Randomize, what was skipped None, what a dialog gave neither.
TEST_F(DrawAgain, MakeAnotherTicksTheBoxesOfTheStepsAsTheyWereChosen)
{
    ASSERT_NE(startMap(QStringLiteral("Ticked"), QStringLiteral("3")), nullptr);
    const char* how = "RNDRNDD";
    for (int step = 1; step <= 7; ++step)
        doStep(step, how[step - 1]);
    click(QStringLiteral("cmdMakeMap"));
    ASSERT_EQ(wizard(), nullptr);
    m_main->findChild<QAction*>(QStringLiteral("mnuMakeAnother"))->trigger();
    settle();
    ASSERT_NE(wizard(), nullptr);
    const std::vector<std::pair<const char*, bool>> expected = {
        {"chkRandMapSize", true},    {"chkRandStartShips", false}, {"chkNoShips", true},
        {"chkRandResources", false}, {"chkRandCrystals", true},    {"chkNoCrystals", false},
        {"chkRandSlipGates", false}, {"chkNoSlipGates", true},     {"chkRandBackMusic", false},
    };
    for (const auto& [name, ticked] : expected)
        EXPECT_EQ(find<QCheckBox>(QString::fromLatin1(name))->isChecked(), ticked) << name;
}

// Enter in the seed box draws from the typed seed, as Use Seed does.
TEST_F(DrawAgain, EnterInTheSeedBoxUsesIt)
{
    walkTo(7);
    const std::size_t boxes = m_boxes->shown.size();
    auto* box = find<QLineEdit>(QStringLiteral("txtSeed"));
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(box, QStringLiteral("42"));
    QTest::keyClick(box, Qt::Key_Return);
    settle();
    EXPECT_EQ(wizard()->seed(), 42u);
    EXPECT_EQ(seedShown(), QStringLiteral("Seed 42"));
    // Nothing else took the key: no map was made, the wizard is still open.
    ASSERT_NE(wizard(), nullptr);
    EXPECT_EQ(m_boxes->shown.size(), boxes);
    EXPECT_TRUE(std::filesystem::is_empty(m_maps.path()));
}

TEST_F(DrawAgain, ASeedThatIsNoNumberChangesNothing)
{
    walkTo(2);
    const std::uint64_t seed = wizard()->seed();
    const std::string map = planText(m_plan);
    for (const char* typed : {"", "18446744073709551616", "99999999999999999999"}) {
        useSeed(QString::fromLatin1(typed));
        EXPECT_EQ(lastBox().title, QStringLiteral("Use Seed")) << typed;
        EXPECT_EQ(lastBox().icon, MessageBox::Icon::Warning);
        EXPECT_EQ(wizard()->seed(), seed);
        EXPECT_EQ(planText(m_plan), map);
    }
    useSeed(QStringLiteral("18446744073709551615"));
    EXPECT_EQ(wizard()->seed(), 18446744073709551615u);
}

TEST_F(DrawAgain, MakeAnotherOpensOnlyAfterAMapIsMadeAndNotWhileAWizardIsOpen)
{
    auto* makeAnother = m_main->findChild<QAction*>(QStringLiteral("mnuMakeAnother"));
    EXPECT_FALSE(makeAnother->isEnabled());
    // A wizard closed without a map leaves nothing to make another of.
    startMap(QStringLiteral("Dropped"), QStringLiteral("3"));
    doStep(1, 'R');
    wizard()->frame()->close();
    settle();
    ASSERT_EQ(wizard(), nullptr);
    EXPECT_TRUE(m_main->findChild<QAction*>(QStringLiteral("mnuNewMap"))->isEnabled());
    EXPECT_FALSE(makeAnother->isEnabled());
    walkTo(7);
    const std::vector<std::string> made = choices();
    EXPECT_FALSE(makeAnother->isEnabled());
    click(QStringLiteral("cmdMakeMap"));
    EXPECT_TRUE(makeAnother->isEnabled());
    makeAnother->trigger();
    settle();
    ASSERT_NE(wizard(), nullptr);
    EXPECT_FALSE(makeAnother->isEnabled());
    EXPECT_FALSE(m_main->findChild<QAction*>(QStringLiteral("mnuNewMap"))->isEnabled());
    EXPECT_EQ(choices(), made);
    EXPECT_EQ(enabledStep(), 8);
    // The folder exists: the writer's question goes as always (No renames).
    m_boxes->setNextAnswer(false);
    click(QStringLiteral("cmdMakeMap"));
    EXPECT_EQ(wizard(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(m_maps.path() / "vyxAgainA5" / "vyxAgainA5.level"));
}

}  // namespace
}  // namespace kestrune::test
