/*
 * Runs the application inside the test process and works it by widget names, key presses and
 * scripted message boxes. SetUp installs the scripted boxes, starts the main window and points it
 * at a temporary folder; TearDown takes a picture and undoes this in reverse. The helpers that act
 * on widgets settle the event loop before they return, so a test can check the result at once.
 * Their ASSERTs leave only the helper, so the test itself goes on after a failed one.
 */
#include "gui_fixture.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QSlider>
#include <QTest>

// GoogleTest finds PrintTo through the namespace of the argument's type, so it has to stand in the
// one QString lives in. Failures then show readable text.
QT_BEGIN_NAMESPACE
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace kestrune::test {

// Records the box, runs the hook, then picks the answer, so a hook can still queue one for this
// very box. An OK-only box with extra buttons does use a queued answer if there is one. For other
// boxes the queue comes first, then answerer, and without either the answer is no.
MessageAnswer ScriptedMessageBoxes::show(const MessageBox& box)
{
    shown.push_back(box);
    if (onShow)
        onShow(box);
    // A box with OK alone takes no answer from the queue.
    if (box.buttons == MessageBox::Buttons::Ok && (box.extraButtons.isEmpty() || m_answers.empty()))
        return MessageAnswer::yes();
    if (m_answers.empty())
        return answerer && answerer(box) ? MessageAnswer::yes() : MessageAnswer::no();
    const MessageAnswer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

void GuiTest::SetUp()
{
    auto boxes = std::make_unique<ScriptedMessageBoxes>();
    // The pointer is taken before the move, since ownership passes to the installer. It is good
    // for as long as these boxes stay installed.
    m_boxes = boxes.get();
    m_realBoxes = installMessageBoxes(std::move(boxes));
    // Started after the boxes are swapped, so that a message during startup is scripted too.
    m_main = startApplication(m_plan);
    // Each new map's seed is the next of a fixed row, so that every run of a test draws the same maps.
    m_main->setSeedSource([seed = std::uint64_t{1000}]() mutable { return ++seed; });
    // Set once startup is over, so that the temporary folder has the last word; the caption does
    // not follow a direct change and is refreshed by hand.
    m_plan.mapsRoot = m_maps.path().string();
    m_main->refreshFolderCaption();
    settle();
}

void GuiTest::TearDown()
{
    // The main window as the test leaves it, with every window still open in it.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    screenshot(m_main.get(), QStringLiteral("%1.%2").arg(QString::fromLatin1(test->test_suite_name()),
                                                         QString::fromLatin1(test->name())));
    // The window goes while the scripted boxes are still in place, so closing it cannot stop at a
    // real message. After the swap below, m_boxes must not be used.
    m_main.reset();
    settle();
    installMessageBoxes(std::move(m_realBoxes));
}

void GuiTest::click(const QString& name)
{
    auto* button = find<QAbstractButton>(name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    // Clicking a disabled button does nothing in Qt, so without this check the test would go on as
    // if it had been pressed.
    ASSERT_TRUE(button->isEnabled()) << name.toStdString() << " is disabled";
    button->click();
    settle();
}

// Looks inside one form, because names such as cmdOK and Command1 occur in several.
void GuiTest::clickIn(const QString& form, const QString& name)
{
    QWidget* window = find(form);
    ASSERT_NE(window, nullptr) << form.toStdString();
    auto* button = window->findChild<QAbstractButton*>(name);
    ASSERT_NE(button, nullptr) << form.toStdString() << "." << name.toStdString();
    ASSERT_TRUE(button->isEnabled()) << form.toStdString() << "." << name.toStdString() << " is disabled";
    button->click();
    settle();
}

// R randomizes the step and N sets it to none; any other letter goes through the step's own window
// with its defaults. Steps run from 1 to 7, and the box tables start at 0, hence step - 1.
void GuiTest::doStep(int step, char how)
{
    if (how == 'R') {
        click(QString::fromLatin1(kRandomizeBoxes[step - 1]));
        return;
    }
    if (how == 'N') {
        click(QString::fromLatin1(kNoneBoxes[step - 1]));
        return;
    }
    switch (step) {
    case 1:
        click(QStringLiteral("cmdMapSize"));
        clickIn(QStringLiteral("frmMapSize"), QStringLiteral("cmdOK"));
        break;
    case 2:
        click(QStringLiteral("cmdStartShips"));
        // Queued before the click that brings up the question, as the answer is fetched during
        // that click.
        m_boxes->setNextAnswer(true);
        clickIn(QStringLiteral("frmStartships"), QStringLiteral("Command1"));
        break;
    case 3:
        click(QStringLiteral("cmdResources"));
        clickIn(QStringLiteral("frmResources"), QStringLiteral("optAutomatic"));
        clickIn(QStringLiteral("frmResources"), QStringLiteral("cmdContinue"));
        m_boxes->setNextAnswer(false);
        clickIn(QStringLiteral("frmResources"), QStringLiteral("cmdContinue2"));
        break;
    case 4:
        click(QStringLiteral("cmdCrystals"));
        clickIn(QStringLiteral("frmCrystals"), QStringLiteral("Command1"));
        break;
    case 5:
        click(QStringLiteral("cmdSlipGates"));
        clickIn(QStringLiteral("frmSlipGates"), QStringLiteral("cmdOK"));
        break;
    case 6:
        click(QStringLiteral("cmdBackMusic"));
        clickIn(QStringLiteral("frmBackMusic"), QStringLiteral("Command1"));
        break;
    case 7:
        click(QStringLiteral("cmdDescription"));
        clickIn(QStringLiteral("frmDescription"), QStringLiteral("Command1"));
        break;
    }
}

// processEvents alone does not carry out deleteLater when called outside a running loop. The first
// pass removes what is already waiting, the second what the events in between gave up.
void GuiTest::settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void GuiTest::screenshot(QWidget* widget, const QString& name)
{
    QDir().mkpath(QStringLiteral(KESTRUNE_SCREENSHOT_DIR));
    // A form inside an MDI window is pictured with its frame and title; other widgets are grabbed
    // as they are.
    QWidget* shown =
        widget->parentWidget() && widget->parentWidget()->inherits("QMdiSubWindow") ? widget->parentWidget() : widget;
    EXPECT_TRUE(shown->grab().save(QStringLiteral(KESTRUNE_SCREENSHOT_DIR "/%1.png").arg(name)));
}

frmCreateMap* GuiTest::startMap(const QString& name, const QString& players)
{
    m_main->findChild<QAction*>(QStringLiteral("mnuNewMap"))->trigger();
    settle();
    QTest::keyClicks(find<QLineEdit>(QStringLiteral("txtMapName")), name);
    QTest::keyClicks(find<QLineEdit>(QStringLiteral("txtNumPlayers")), players);
    find<QPushButton>(QStringLiteral("cmdOK"))->click();
    settle();
    return wizard();
}

// Gives the one enabled step, 1 to 7, or 8 for the Make Map button. Otherwise it gives minus the
// number enabled: steps 2 and 4 together give -2, none gives 0. Enabled is judged relative to the
// wizard, so a wizard disabled as a whole does not hide the answer.
int GuiTest::enabledStep() const
{
    int enabled = 0;
    int count = 0;
    for (int step = 1; step <= 7; ++step) {
        if (find<QLabel>(QStringLiteral("lblStep%1").arg(step))->isEnabledTo(wizard())) {
            enabled = step;
            ++count;
        }
    }
    if (find<QPushButton>(QStringLiteral("cmdMakeMap"))->isEnabledTo(wizard())) {
        enabled = 8;
        ++count;
    }
    return count == 1 ? enabled : -count;
}

void GuiTest::slide(const QString& form, const QString& name, int value)
{
    QWidget* window = find(form);
    ASSERT_NE(window, nullptr) << form.toStdString();
    auto* slider = window->findChild<QSlider*>(name);
    const std::string where = form.toStdString() + "." + name.toStdString();
    ASSERT_NE(slider, nullptr) << where;
    // setValue would work on a hidden or disabled slider too, which no user could move, so both
    // are ruled out first.
    ASSERT_TRUE(slider->isVisibleTo(window)) << where << " is hidden";
    ASSERT_TRUE(slider->isEnabled()) << where << " is disabled";
    slider->setValue(value);
    settle();
}

void GuiTest::press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Without an active window there is no focus widget, and the key would have nowhere to go.
    if (!QApplication::activeWindow()) {
        m_main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_main.get()));
    }
    // An open popup takes the keys before the focused widget does; the active window is the last
    // resort.
    QWidget* target = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                      : QApplication::focusWidget()     ? QApplication::focusWidget()
                                                        : QApplication::activeWindow();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, key, modifiers);
    settle();
}

void GuiTest::pressTimes(Qt::Key key, int times)
{
    for (int i = 0; i < times; ++i)
        press(key);
}

void GuiTest::typeText(const QString& text)
{
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClicks(QApplication::focusWidget(), text);
    settle();
}

// Pastes with Ctrl+V and not setText, so that the text passes through the box's own input rules.
// The clipboard's former content is lost.
void GuiTest::pasteInto(QLineEdit* box, const QString& text)
{
    ASSERT_NE(box, nullptr);
    QApplication::clipboard()->setText(text);
    box->setFocus();
    press(Qt::Key_V, Qt::ControlModifier);
}

void GuiTest::closeWindow(QWidget* form)
{
    ASSERT_NE(form, nullptr);
    // A form that is not a window itself sits in a frame, and it is the frame that has to be
    // closed.
    QWidget* window = form->isWindow() ? form : form->parentWidget();
    window->close();
    settle();
}

void GuiTest::tabTo(const QString& name)
{
    // Looks before pressing, so no key is sent if the focus is already there. The limit of 60 ends
    // the search when the name is not in the tab order.
    for (int presses = 0; presses < 60; ++presses) {
        if (focusName() == name)
            return;
        press(Qt::Key_Tab);
    }
    FAIL() << "Tab never reaches " << name.toStdString() << "; the focus is on " << focusName().toStdString();
}

QString GuiTest::focusName() const
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

}  // namespace kestrune::test
