/*
 * Walks a seeded random path through the wizard's seven steps, many times over, and checks that
 * each map made reads back as its plan. For each step the test body picks a randomize box, a none
 * box or stepDialog(), which opens the step's dialog and hands the larger ones to helpers of their
 * own. Choices and answers come from one engine, so their order is part of the walk. m_step is the
 * step checkInvariant() expects to find enabled, and it may advance only once a step is finished.
 */
#include <random>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include "gui_fixture.h"
#include "support/level_reader.h"
#include "support/scoped_draws.h"

namespace kestrune::test {
namespace {

// Many walks through the wizard, each choosing at random among the enabled
// controls, filling dialogs with random valid values and answering every
// question at random, then making the map.
class RandomWalk : public GuiTest {
protected:
    // The seed fixes the engine's numbers, but how uniform_int_distribution maps them is up to the
    // standard library, so a walk repeats only with the same one. One draw more or fewer shifts
    // the choices after it.
    std::mt19937 m_draws{20261220};
    // The generators draw from a seeded source too, so a failing walk repeats.
    SeededDraws m_seeded{std::uint64_t{20261221}};
    // Counts from 1, so the tables of buttons and boxes are read at m_step - 1. After the seventh
    // step it is 8, and enabledStep() has to agree.
    int m_step = 1;

    // Both ends can come up, so pick(0, 2) has three outcomes. low must not exceed high, so a list
    // picked from by count() - 1 has to hold a row.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_draws); }
    bool coin() { return pick(0, 1) == 1; }

    // After every event: exactly the current step's controls are enabled,
    // and the wizard takes input only while no step dialog is open.
    void checkInvariant(bool dialogOpen)
    {
        ASSERT_NE(wizard(), nullptr);
        ASSERT_EQ(enabledStep(), m_step);
        ASSERT_EQ(wizard()->frame()->isEnabled(), !dialogOpen);
    }

    // Each end of the range gets a quarter of the draws and the rest fall anywhere in it, so the
    // limits are met often even on a slider with a wide range.
    void slideAtRandom(QWidget* form, const char* name)
    {
        auto* slider = form->findChild<QSlider*>(QString::fromLatin1(name));
        ASSERT_NE(slider, nullptr) << name;
        const int choice = pick(0, 3);
        slide(form->objectName(), QString::fromLatin1(name),
              choice == 0   ? slider->minimum()
              : choice == 1 ? slider->maximum()
                            : pick(slider->minimum(), slider->maximum()));
    }

    // Digits typed into a box after emptying it, or the box left empty.
    void typeAtRandom(QWidget* form, const QString& name)
    {
        auto* box = form->findChild<QLineEdit*>(name);
        ASSERT_NE(box, nullptr) << name.toStdString();
        box->clear();
        // Of five equal cases, 0 leaves the box empty, 1 types 99, 2 types one digit and the last
        // two a number up to 99. Key presses are used so that the box's own handling of typed
        // input takes part.
        const int choice = pick(0, 4);
        if (choice > 0)
            QTest::keyClicks(box, choice == 1 ? QStringLiteral("99") : QString::number(pick(0, choice == 2 ? 9 : 99)));
    }

    void stepDialog()
    {
        static const char* const buttons[] = {"cmdMapSize",   "cmdStartShips", "cmdResources",  "cmdCrystals",
                                              "cmdSlipGates", "cmdBackMusic",  "cmdDescription"};
        click(QString::fromLatin1(buttons[m_step - 1]));
        checkInvariant(true);
        switch (m_step) {
        case 1: {
            QWidget* form = find(QStringLiteral("frmMapSize"));
            for (const char* slider : {"sldrXsize", "sldrZsize", "sld3DPlay"})
                slideAtRandom(form, slider);
            clickIn(QStringLiteral("frmMapSize"), QStringLiteral("cmdOK"));
            break;
        }
        case 2:
            fleetDialog();
            break;
        case 3:
            resourcesDialog();
            break;
        case 4: {
            QWidget* form = find(QStringLiteral("frmCrystals"));
            slideAtRandom(form, "sldLargeCrystals");
            slideAtRandom(form, "sldSmallCrystals");
            clickIn(QStringLiteral("frmCrystals"), QStringLiteral("Command1"));
            break;
        }
        case 5: {
            QWidget* form = find(QStringLiteral("frmSlipGates"));
            for (const char* slider : {"sldLargeGate", "sldMediumGate", "sldSmallGate"})
                slideAtRandom(form, slider);
            clickIn(QStringLiteral("frmSlipGates"), QStringLiteral("cmdOK"));
            break;
        }
        case 6: {
            for (const char* name : {"lstBackGrounds", "lstMusic"}) {
                auto* list = find<QListWidget>(QString::fromLatin1(name));
                // Zero to three clicks, so a choice may stay as it was or change repeatedly.
                // Emitting the signal directly needs no row scrolled into view.
                for (int clicks = pick(0, 3); clicks > 0; --clicks)
                    emit list->itemClicked(list->item(pick(0, list->count() - 1)));
            }
            clickIn(QStringLiteral("frmBackMusic"), QStringLiteral("Command1"));
            break;
        }
        case 7: {
            auto* text = find<QPlainTextEdit>(QStringLiteral("txtDescription"));
            // Cases 0 and 3 leave the text as it stands, 1 empties it, and 2 adds a blank line and
            // characters beyond ASCII.
            const int choice = pick(0, 3);
            if (choice == 1)
                text->clear();
            if (choice == 2)
                text->appendPlainText(QStringLiteral("\nA second paragraph, \u00e9 and \u20ac.\n"));
            clickIn(QStringLiteral("frmDescription"), QStringLiteral("Command1"));
            break;
        }
        }
    }

    void fleetDialog()
    {
        auto* list = find<QListWidget>(QStringLiteral("lstShips"));
        QWidget* form = find(QStringLiteral("frmStartships"));
        // The closing click can leave the dialog open, so the loop adds and types again until a
        // round is accepted. list and form are looked up once and used only while the dialog is
        // still found.
        while (find(QStringLiteral("frmStartships"))) {
            for (int adds = pick(0, 4); adds > 0; --adds) {
                list->setCurrentRow(pick(0, list->count() - 1));
                clickIn(QStringLiteral("frmStartships"), QStringLiteral("cmdAdd"));
            }
            // Rows are numbered from 1 and the loop ends at the first number without a box. An
            // empty box is retyped without drawing a coin, though one time in five it stays empty.
            for (int row = 1; auto* box = form->findChild<QLineEdit*>(QStringLiteral("txtNumShips(%1)").arg(row));
                 ++row)
                if (box->text().isEmpty() || coin())
                    typeAtRandom(form, QStringLiteral("txtNumShips(%1)").arg(row));
            if (auto* first = form->findChild<QLabel*>(QStringLiteral("lblNewShip(1)")); first && pick(0, 4) == 0) {
                QTest::mouseDClick(first, Qt::LeftButton);
                settle();
            }
            clickIn(QStringLiteral("frmStartships"), QStringLiteral("Command1"));
            if (find(QStringLiteral("frmStartships")))
                checkInvariant(true);
        }
    }

    void resourcesDialog()
    {
        const QString resources = QStringLiteral("frmResources");
        QWidget* form = find(resources);
        if (coin()) {
            clickIn(resources, QStringLiteral("optAutomatic"));
            slideAtRandom(form, "sldTotalRUs");
            slideAtRandom(form, "sldPercentAsteroids");
            clickIn(resources, QStringLiteral("cmdContinue"));
            // Every row that is shown can be set.
            for (const char* slider : {"sldNumAsteroidPockets", "sldNumDustPockets"})
                if (form->findChild<QSlider*>(QString::fromLatin1(slider))->isVisibleTo(form))
                    slideAtRandom(form, slider);
            // The size is drawn before the visibility check, so a hidden row uses up a draw as
            // well.
            for (const char* sizes : {"optAst(%1)", "optDust(%1)"})
                if (const QString option = QString::fromLatin1(sizes).arg(pick(0, 2));
                    form->findChild<QWidget*>(option)->isVisibleTo(form))
                    clickIn(resources, option);
            if (coin())
                help(QStringLiteral("cmdHelp(1)"));
            clickIn(resources, QStringLiteral("cmdContinue2"));
        } else {
            clickIn(resources, QStringLiteral("optManual"));
            for (int actions = pick(0, 8); actions > 0; --actions) {
                // 0 and 1 add a type, 2 and 3 open a centre dialog, 4 reopens the first type if
                // there is one, and 5 asks for help, each one time in six.
                const int action = pick(0, 5);
                if (action <= 1) {
                    clickIn(resources, action == 0 ? QStringLiteral("cmdAddAst") : QStringLiteral("cmdAddDust"));
                    const QString dialog =
                        action == 0 ? QStringLiteral("frmAsteroidData") : QStringLiteral("frmDustCloudData");
                    if (find(dialog))
                        pocketDialog(dialog, action == 0, true);
                } else if (action == 2 || action == 3) {
                    const bool asteroid = action == 2;
                    clickIn(resources, asteroid ? QStringLiteral("cmdCenterAst") : QStringLiteral("cmdCenterDust"));
                    pocketDialog(asteroid ? QStringLiteral("frmCenterAsteroids") : QStringLiteral("frmCenterDust"),
                                 asteroid, false);
                } else if (action == 4) {
                    const QString type = QStringLiteral("cmdAstPocketType(1)");
                    if (auto* button = form->findChild<QPushButton*>(type); button && button->isVisible()) {
                        clickIn(resources, type);
                        pocketDialog(QStringLiteral("frmAsteroidData"), true, true);
                    }
                } else {
                    help(QStringLiteral("cmdHelp(0)"));
                }
                checkInvariant(true);
            }
            clickIn(resources, QStringLiteral("cmdContinue3"));
        }
        // This dialog comes up when the coin answered yes to the question raised by the continue
        // click. Step 3 is still the current one, so the check runs with m_step unchanged.
        if (QWidget* patch = find(QStringLiteral("frmStartRUs"))) {
            checkInvariant(true);
            for (int k = 1; k <= 4; ++k)
                typeAtRandom(patch, QStringLiteral("txtNumAst%1").arg(k));
            clickIn(QStringLiteral("frmStartRUs"), QStringLiteral("cmdOK"));
        }
    }

    void pocketDialog(const QString& name, bool asteroid, bool withGroups)
    {
        QWidget* dialog = find(name);
        ASSERT_NE(dialog, nullptr) << name.toStdString();
        // The weight boxes are numbered from 0, five for asteroids and four for dust.
        const int weights = asteroid ? 5 : 4;
        for (int k = 0; k < weights; ++k)
            typeAtRandom(dialog, (asteroid ? QStringLiteral("txtAsteroid%1") : QStringLiteral("txtDust%1")).arg(k));
        typeAtRandom(dialog, asteroid ? QStringLiteral("txtNumRocks") : QStringLiteral("txtNumClouds"));
        if (withGroups) {
            typeAtRandom(dialog, QStringLiteral("txtNumSubSets"));
            // Keep the pocket count of a walk modest: at most 9 groups a type.
            auto* groups = dialog->findChild<QLineEdit*>(QStringLiteral("txtNumSubSets"));
            // Cuts 37 to 3 and 99 to 9, and leaves an empty box empty.
            groups->setText(groups->text().left(1));
        }
        if (coin())
            slideAtRandom(dialog, "sldPocketSize");
        clickIn(name, QStringLiteral("cmdOK"));
    }

    void help(const QString& button)
    {
        clickIn(QStringLiteral("frmResources"), button);
        clickIn(QStringLiteral("frmHelp"), QStringLiteral("cmdOK"));
    }
};

TEST_F(RandomWalk, EveryWalkEndsInAMapThatReadsBackAsItsPlan)
{
    m_boxes->answerer = [this](const MessageBox&) { return coin(); };
    const int walks = 60;
    for (int walk = 0; walk < walks; ++walk) {
        m_step = 1;
        startMap(QStringLiteral("Walk %1").arg(walk), QString::number(pick(2, 8)));
        checkInvariant(false);
        while (m_step <= 7) {
            // Way 0, the dialog, is open at every step, and the tables hold null where a step
            // lacks that box. With both boxes each way has one chance in three; with neither the
            // dialog is certain.
            std::vector<int> ways{0};
            if (kRandomizeBoxes[m_step - 1])
                ways.push_back(1);
            if (kNoneBoxes[m_step - 1])
                ways.push_back(2);
            const int way = ways[std::size_t(pick(0, int(ways.size()) - 1))];
            if (way == 1)
                click(QString::fromLatin1(kRandomizeBoxes[m_step - 1]));
            else if (way == 2)
                click(QString::fromLatin1(kNoneBoxes[m_step - 1]));
            else
                stepDialog();
            // An ASSERT that fails in a helper leaves only that helper, so the walk is stopped
            // here, before m_step moves past an unfinished step.
            if (HasFatalFailure())
                return;
            ++m_step;
            checkInvariant(false);
        }
        ASSERT_TRUE(find(QStringLiteral("cmdMakeMap"))->isEnabledTo(wizard()));
        // Read before the map is made, because the wizard is gone afterwards.
        std::vector<std::string> description;
        for (const QString& line : wizard()->description().split(QStringLiteral("\r\n")))
            description.push_back(line.toStdString());
        bool madeIt = false;
        // Other boxes may show during the click, so the flag stays set once raised. The handler
        // refers to this walk's madeIt and has to be taken off before that goes out of scope.
        m_boxes->onShow = [&](const MessageBox& box) { madeIt = madeIt || box.title == QStringLiteral("Nice Work!"); };
        click(QStringLiteral("cmdMakeMap"));
        m_boxes->onShow = nullptr;
        ASSERT_TRUE(madeIt) << "walk " << walk << ": " << lastBox().text.toStdString();
        ASSERT_EQ(wizard(), nullptr);
        const auto problems = roundTripMismatches(m_plan, description, m_maps.path() / m_plan.mapFolderName);
        ASSERT_TRUE(problems.empty()) << "walk " << walk << ": " << problems.size()
                                      << " problems, the first: " << problems.front();
    }
}

}  // namespace
}  // namespace kestrune::test
