#pragma once

#include <deque>
#include <memory>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QString>

#include "app/frm_create_map.h"
#include "app/mdi_form1.h"
#include "app/message_boxes.h"
#include "plan/map_plan.h"
#include "support/temp_folder.h"

QT_BEGIN_NAMESPACE
// A failing check shows a QString as its text in quotes, not as its bytes.
void PrintTo(const QString& text, std::ostream* out);
QT_END_NAMESPACE

namespace kestrune::test {

// Answers message boxes from a queue set in advance and records every box.
class ScriptedMessageBoxes final : public MessageBoxes {
public:
    MessageAnswer show(const MessageBox& box) override;
    void setNextAnswer(bool yes) { m_answers.push_back(yes ? MessageAnswer::yes() : MessageAnswer::no()); }
    void setNextAnswer(MessageAnswer answer) { m_answers.push_back(answer); }

    std::vector<MessageBox> shown;
    // Runs while a box is up, as if the user looked at the screen then.
    std::function<void(const MessageBox&)> onShow;
    // Answers a question (Yes or No) when no answer was set in advance;
    // without it, No. A box with OK alone is answered OK, and one with
    // further buttons too unless an answer was set.
    std::function<bool(const MessageBox&)> answerer;

private:
    std::deque<MessageAnswer> m_answers;
};

// The Randomize and None boxes of wizard steps 1 to 7, by step; none where a
// step has no such box.
inline constexpr const char* kRandomizeBoxes[] = {"chkRandMapSize",
                                                  "chkRandStartShips",
                                                  "chkRandResources",
                                                  "chkRandCrystals",
                                                  "chkRandSlipGates",
                                                  "chkRandBackMusic",
                                                  nullptr};
inline constexpr const char* kNoneBoxes[] = {nullptr,          "chkNoShips", nullptr, "chkNoCrystals",
                                             "chkNoSlipGates", nullptr,      nullptr};

// The program started afresh for each test, with its maps folder in a
// temporary folder and its message boxes answered by a script.
class GuiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    template <typename T = QWidget>
    T* find(const QString& name) const
    {
        return m_main->findChild<T*>(name);
    }
    void click(const QString& name);
    // Clicks the button `name` of the window `form`.
    void clickIn(const QString& form, const QString& name);
    // Does step k of the wizard one way: 'R' its Randomize box, 'N' its None
    // box, 'D' its dialog confirmed as it opens (the first choice where a
    // dialog asks one).
    void doStep(int step, char how);
    // Deletes windows that were closed, as the event loop would.
    static void settle();
    // Saves a picture of the widget into the build's screenshots folder.
    static void screenshot(QWidget* widget, const QString& name);

    // "Start New Map", the name and players typed, OK.
    frmCreateMap* startMap(const QString& name, const QString& players);
    frmCreateMap* wizard() const { return find<frmCreateMap>(QStringLiteral("frmCreateMap")); }
    // The step whose label is enabled, 8 when only "Make The Map!" is.
    int enabledStep() const;
    const MessageBox& lastBox() const { return m_boxes->shown.back(); }

    MapPlan m_plan;
    std::unique_ptr<MDIForm1> m_main;
    ScriptedMessageBoxes* m_boxes = nullptr;
    TempFolder m_maps;

    // As a person does it: keys to the widget that has the keyboard focus
    // (the main window made active first), a paste through the clipboard
    // and Ctrl+V, and the close request a window manager sends.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void pressTimes(Qt::Key key, int times);
    void typeText(const QString& text);
    void pasteInto(QLineEdit* box, const QString& text);
    void closeWindow(QWidget* form);
    // Presses Tab until `name` has the focus; fails when it never does.
    void tabTo(const QString& name);
    QString focusName() const;

    // The program's own message boxes, which the script replaces.
    MessageBoxes& realMessageBoxes() const { return *m_realBoxes; }

private:
    std::unique_ptr<MessageBoxes> m_realBoxes;

protected:
    // Moves the slider `name` of the window `form` as a user can: only while
    // it is shown and enabled.
    void slide(const QString& form, const QString& name, int value);
};

}  // namespace kestrune::test
