/*
 * Checks message boxes as a user meets them, with genuine QMessageBox dialogs on screen. A modal
 * box blocks its caller, so showAndDo queues the user's action first and then shows the box; the
 * action runs inside the box's own event loop and the resulting MessageAnswer comes back for
 * checking. RealBoxesWithOneAction puts that same path behind the program's MessageBoxes
 * interface, so a press of a wizard button can raise a real box. The last test uses the fixture's
 * scripted answers instead and catches the URL handed to the desktop.
 */
#include <filesystem>
#include <functional>

#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "gui_fixture.h"
#include "support/folder_tree.h"
#include "writer/file_system.h"

namespace kestrune::test {
namespace {

namespace fs = std::filesystem;

// What a user does to a real message box while it is up.
using BoxAction = std::function<void(QMessageBox&)>;

void closeIt(QMessageBox& box)
{
    box.close();
}
void pressEscape(QMessageBox& box)
{
    QTest::keyClick(&box, Qt::Key_Escape);
}
// The key goes to the widget with the focus, so Enter presses whichever button is current; the box
// itself is the fallback when nothing has the focus.
void pressEnter(QMessageBox& box)
{
    QTest::keyClick(box.focusWidget() ? box.focusWidget() : &box, Qt::Key_Return);
}
// Tab moves the focus, so pressEnter must look up the focus widget afresh rather than reuse the
// one found here.
void tabThenEnter(QMessageBox& box)
{
    QTest::keyClick(box.focusWidget() ? box.focusWidget() : &box, Qt::Key_Tab);
    pressEnter(box);
}

// Shows `box` in the program's own message boxes and acts on it once it is
// up; a box still up after ten seconds is put away and fails the test.
MessageAnswer showAndDo(MessageBoxes& boxes, const MessageBox& box, const BoxAction& action)
{
    // Queued before show() because show() does not return until the box is gone. The action is
    // captured by copy. A failed ASSERT leaves only this lambda, not the test, and the safety
    // timer then deals with whatever dialog is still up.
    QTimer::singleShot(0, [action] {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        action(*shown);
    });
    // Being a local, the timer is destroyed on return, so a box answered in time never reaches the
    // failure below.
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [] {
        // The cast is to QDialog, wider than the one above, so a modal dialog that is not a
        // message box is ended too.
        if (auto* stuck = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "the box stayed up";
            stuck->done(QDialog::Rejected);
        }
    });
    safety.start(10000);
    return boxes.show(box);
}

// The maps folder's entries but the writers' lock file, which a write may leave.
FolderTree mapsWithoutLock(const fs::path& maps)
{
    FolderTree tree = folderTree(maps);
    tree.erase(kLockFileName);
    return tree;
}

// Has the same wording the program is expected to use in ClosingTheOverwriteQuestionWritesNothing.
// Enter means No here unless a case changes noIsDefault.
MessageBox overwriteQuestion()
{
    MessageBox box;
    box.text = QStringLiteral("folder vyxTwice2 already exists. Overwrite map?");
    box.buttons = MessageBox::Buttons::YesNo;
    box.noIsDefault = true;
    return box;
}

using MessageBoxesTest = GuiTest;

TEST_F(MessageBoxesTest, AQuestionClosedUnansweredIsNeitherYesNorNo)
{
    struct Case {
        const char* way;
        bool noIsDefault;
        BoxAction action;
        MessageAnswer::Kind answer;
    };
    // Escape and close() give Closed whichever button is the default, while Enter follows the
    // default. With No as the default, one Tab moves on to Yes, so Tab and Enter answer Yes.
    const Case cases[] = {
        {"close()", true, closeIt, MessageAnswer::Kind::Closed},
        {"Escape", true, pressEscape, MessageAnswer::Kind::Closed},
        {"Escape, Yes the default", false, pressEscape, MessageAnswer::Kind::Closed},
        {"Enter", true, pressEnter, MessageAnswer::Kind::No},
        {"Tab to Yes, Enter", true, tabThenEnter, MessageAnswer::Kind::Yes},
        {"Enter, Yes the default", false, pressEnter, MessageAnswer::Kind::Yes},
    };
    for (const Case& c : cases) {
        MessageBox box = overwriteQuestion();
        box.noIsDefault = c.noIsDefault;
        EXPECT_EQ(showAndDo(realMessageBoxes(), box, c.action).kind, c.answer) << c.way;
    }
}

TEST_F(MessageBoxesTest, FurtherButtonsSayWhichWasPressed)
{
    MessageBox box;
    box.text = QStringLiteral("Saved");
    box.extraButtons = {QStringLiteral("&Open Folder"), QStringLiteral("&Second")};
    for (const int index : {0, 1}) {
        const MessageAnswer answer = showAndDo(realMessageBoxes(), box, [&](QMessageBox& shown) {
            // Buttons are matched by their full text, ampersand included. Clicking one ends the
            // box, and the answer must carry its position in extraButtons: "&Second" gives 1.
            for (QAbstractButton* button : shown.buttons())
                if (button->text() == box.extraButtons.at(index))
                    button->click();
        });
        EXPECT_EQ(answer.kind, MessageAnswer::Kind::Extra);
        EXPECT_EQ(answer.extraButton, index);
    }
    // Escape and the close box are OK, as on a box without them.
    EXPECT_EQ(showAndDo(realMessageBoxes(), box, pressEscape).kind, MessageAnswer::Kind::Yes);
    EXPECT_EQ(showAndDo(realMessageBoxes(), box, closeIt).kind, MessageAnswer::Kind::Yes);
}

// Answers every box with the program's own, acting on the first question.
class RealBoxesWithOneAction final : public MessageBoxes {
public:
    RealBoxesWithOneAction(MessageBoxes& real, BoxAction action)
        : m_real(real)
        , m_action(std::move(action))
    {
    }
    MessageAnswer show(const MessageBox& box) override
    {
        // Noted before the box goes up, so the text is on record whatever the action does.
        shown.push_back(box.text);
        return showAndDo(m_real, box, m_action);
    }
    std::vector<QString> shown;

private:
    MessageBoxes& m_real;
    BoxAction m_action;
};

TEST_F(MessageBoxesTest, ClosingTheOverwriteQuestionWritesNothing)
{
    fs::create_directory(m_maps.path() / "vyxTwice2");
    writeBytes(m_maps.path() / "vyxTwice2" / "vyxTwice2.level", "the old map");
    startMap(QStringLiteral("Twice"), QStringLiteral("2"));
    // Step 7 gets 'D', steps 1, 3 and 6 get 'R', and steps 2, 4 and 5 get 'N'.
    for (int step = 1; step <= 7; ++step)
        doStep(step, step == 7 ? 'D' : (step == 1 || step == 3 || step == 6 ? 'R' : 'N'));
    // Taken after the steps and just before the button is pressed, so any difference later comes
    // from the press.
    const FolderTree before = mapsWithoutLock(m_maps.path());
    for (const BoxAction& action : {BoxAction(closeIt), BoxAction(pressEscape)}) {
        // The raw pointer is kept only to read the texts back; the unique_ptr below hands over
        // ownership, and the scripted boxes come back in exchange.
        auto* real = new RealBoxesWithOneAction(realMessageBoxes(), action);
        auto scripted = installMessageBoxes(std::unique_ptr<MessageBoxes>(real));
        click(QStringLiteral("cmdMakeMap"));
        // Copied out first, because putting the scripted boxes back releases the object that real
        // points to.
        const std::vector<QString> shown = real->shown;
        installMessageBoxes(std::move(scripted));

        EXPECT_EQ(shown, (std::vector<QString>{QStringLiteral("folder vyxTwice2 already exists. Overwrite map?")}));
        EXPECT_EQ(mapsWithoutLock(m_maps.path()), before);
        ASSERT_NE(wizard(), nullptr);
        // The wizard must stay on step 8 with its button enabled and no folder name stored; the
        // next round presses the same button again.
        EXPECT_EQ(enabledStep(), 8);
        EXPECT_TRUE(find(QStringLiteral("cmdMakeMap"))->isEnabled());
        EXPECT_EQ(m_plan.mapFolderName, "");
    }
    // The question is put with No for Enter; a No afterwards renames as ever.
    m_boxes->setNextAnswer(false);
    click(QStringLiteral("cmdMakeMap"));
    // Both closed rounds went to the real boxes, so the first box the scripted ones recorded is
    // this question.
    EXPECT_TRUE(m_boxes->shown.front().noIsDefault);
    // The new folder puts an A between name and player count: vyxTwice2 becomes vyxTwiceA2, and
    // the level file follows.
    EXPECT_TRUE(fs::exists(m_maps.path() / "vyxTwiceA2" / "vyxTwiceA2.level"));
}

// Takes the URLs the program asks the desktop to open.
class UrlCatcher final : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> opened;
public slots:
    // Must be a slot, since QDesktopServices calls it by the name "open".
    void open(const QUrl& url) { opened.push_back(url); }
};

TEST_F(MessageBoxesTest, NiceWorkOpensTheLevelFolder)
{
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    // The two rounds use different map names, so the second does not run into the first one's
    // folder. Only the second presses the extra button, hence exactly one URL.
    for (const bool open : {false, true}) {
        startMap(open ? QStringLiteral("Opened") : QStringLiteral("Kept"), QStringLiteral("2"));
        for (int step = 1; step <= 7; ++step)
            doStep(step, step == 7 ? 'D' : 'R');
        m_boxes->setNextAnswer(open ? MessageAnswer::extra(0) : MessageAnswer::yes());
        click(QStringLiteral("cmdMakeMap"));
        EXPECT_EQ(lastBox().title, QStringLiteral("Nice Work!"));
        EXPECT_EQ(lastBox().extraButtons.value(0), QStringLiteral("&Open Folder"));
    }
    // The handler refers to the local catcher, so it is removed before the ASSERT below can leave
    // the test.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(catcher.opened.size(), 1u);
    // Appending "" gives the expected path a trailing separator, which fs::path counts when
    // comparing; the URL therefore has to end in a slash.
    EXPECT_EQ(fs::path(catcher.opened[0].toLocalFile().toStdString()), m_maps.path() / "vyxOpened2" / "");
}

}  // namespace
}  // namespace kestrune::test

#include "message_boxes_test.moc"
