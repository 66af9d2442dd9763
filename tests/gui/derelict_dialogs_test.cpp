/*
 * Checks the crystals and slipgates dialogs, steps 4 and 5 of the wizard, from what they show on
 * opening to what they leave in the plan. The fixture randomizes the first three steps, so each
 * test begins with crystals enabled and has to finish that step before it can reach the gates.
 * Values go in through sliders, and the tests then compare the plan's counts with the lists drawn
 * from them.
 */
#include <QLabel>
#include <QSlider>

#include "gui_fixture.h"

namespace kestrune::test {
namespace {

class DerelictDialogs : public GuiTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, since startMap() and doStep() belong to it.
        GuiTest::SetUp();
        startMap(QStringLiteral("Derelict"), QStringLiteral("4"));
        for (int step = 1; step <= 3; ++step)
            doStep(step, 'R');
    }
};

TEST_F(DerelictDialogs, CrystalsIsAWindowOfItsOwnOverTheMainWindow)
{
    click(QStringLiteral("cmdCrystals"));
    QWidget* crystals = find(QStringLiteral("frmCrystals"));
    ASSERT_NE(crystals, nullptr);
    EXPECT_TRUE(crystals->isWindow());
    EXPECT_EQ(crystals->windowTitle(), QStringLiteral("Crystals"));
    EXPECT_FALSE(crystals->windowFlags() & Qt::WindowCloseButtonHint);
    // The wizard is locked while the dialog is open and released once it closes, as the last check
    // shows.
    EXPECT_FALSE(wizard()->frame()->isEnabled());
    EXPECT_EQ(crystals->findChild<QLineEdit*>(QStringLiteral("txtNumLargeCrystals"))->text(), QStringLiteral("0"));
    auto* large = crystals->findChild<QSlider*>(QStringLiteral("sldLargeCrystals"));
    EXPECT_EQ(large->maximum(), 20);
    EXPECT_EQ(large->pageStep(), 1);
    slide(QStringLiteral("frmCrystals"), QStringLiteral("sldLargeCrystals"), 10);
    slide(QStringLiteral("frmCrystals"), QStringLiteral("sldSmallCrystals"), 3);
    // The slider was moved, not the box, so this shows that the box follows it.
    EXPECT_EQ(crystals->findChild<QLineEdit*>(QStringLiteral("txtNumLargeCrystals"))->text(), QStringLiteral("10"));
    const QRect over = m_main->frameGeometry();
    // Halving whole pixels can lose half a pixel on each side, hence the tolerance of 1.
    EXPECT_NEAR(crystals->x() + crystals->width() / 2, over.left() + over.width() / 2, 1);
    screenshot(crystals, QStringLiteral("crystals_dialog"));
    clickIn(QStringLiteral("frmCrystals"), QStringLiteral("Command1"));
    EXPECT_EQ(m_plan.numLargeCrystals, 10);
    EXPECT_EQ(m_plan.numSmallCrystals, 3);
    // The count alone is not enough: closing the dialog must also place that many crystals.
    EXPECT_EQ(m_plan.largeCrystals.size(), 10u);
    EXPECT_EQ(m_plan.smallCrystals.size(), 3u);
    EXPECT_EQ(enabledStep(), 5);
    EXPECT_TRUE(wizard()->frame()->isEnabled());
}

TEST_F(DerelictDialogs, SlipgatesShowTheNoteAndThePlayers)
{
    // Gates are step 5, so crystals are skipped first.
    doStep(4, 'N');
    click(QStringLiteral("cmdSlipGates"));
    QWidget* gates = find(QStringLiteral("frmSlipGates"));
    ASSERT_NE(gates, nullptr);
    // Here the title belongs to the form's parent, whereas the crystals form is a window itself.
    EXPECT_EQ(gates->parentWidget()->windowTitle(), QStringLiteral("Slipgates"));
    EXPECT_EQ(gates->findChild<QLabel*>(QStringLiteral("lblNote"))->text(),
              QStringLiteral("Note: for \"best\" results, make the number of pairs (of one kind)  equal to, or a "
                             "muliple of,  the number "
                             "of players. That way they will be placed symetrically."));
    EXPECT_EQ(gates->findChild<QLabel*>(QStringLiteral("lblPlayers"))->text(), QStringLiteral("Number of Players = "));
    // The 4 comes from the player count given in SetUp().
    EXPECT_EQ(gates->findChild<QLabel*>(QStringLiteral("lblNumPlayers"))->text(), QStringLiteral("4"));
    for (const char* box : {"txtSmallGate", "txtMediumGate", "txtLargeGate"})
        EXPECT_EQ(gates->findChild<QLineEdit*>(QString::fromLatin1(box))->text(), QStringLiteral("0"));
    auto* large = gates->findChild<QSlider*>(QStringLiteral("sldLargeGate"));
    EXPECT_EQ(large->maximum(), 16);
    EXPECT_EQ(large->pageStep(), 5);
    slide(QStringLiteral("frmSlipGates"), QStringLiteral("sldLargeGate"), 4);
    slide(QStringLiteral("frmSlipGates"), QStringLiteral("sldSmallGate"), 3);
    screenshot(gates, QStringLiteral("slipgates_dialog"));
    clickIn(QStringLiteral("frmSlipGates"), QStringLiteral("cmdOK"));
    EXPECT_EQ(m_plan.numLargeGatePairs, 4);
    // The medium slider was never moved, so its opening 0 must be kept.
    EXPECT_EQ(m_plan.numMediumGatePairs, 0);
    EXPECT_EQ(m_plan.numSmallGatePairs, 3);
    // The list holds one entry per pair, not per gate: 4 pairs give 4 entries.
    EXPECT_EQ(m_plan.largeGates.size(), 4u);
    EXPECT_EQ(m_plan.smallGates.size(), 3u);
    EXPECT_EQ(enabledStep(), 6);
}

TEST_F(DerelictDialogs, RandomizeAndNoneOfBothSteps)
{
    doStep(4, 'R');
    // The drawn number is unknown, so the test checks that list and count agree and that the count
    // stays within 20, the slider's maximum.
    EXPECT_EQ(m_plan.largeCrystals.size(), std::size_t(m_plan.numLargeCrystals));
    EXPECT_LE(m_plan.numLargeCrystals, 20);
    doStep(5, 'N');
    EXPECT_EQ(m_plan.numLargeGatePairs + m_plan.numMediumGatePairs + m_plan.numSmallGatePairs, 0);
    EXPECT_TRUE(m_plan.largeGates.empty());
    EXPECT_EQ(enabledStep(), 6);
}

}  // namespace
}  // namespace kestrune::test
