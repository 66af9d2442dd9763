#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QString>

namespace kestrune {

// One message to the user: a text, a title, an optional warning icon, and OK
// or Yes/No buttons. An empty title shows the program's name.
struct MessageBox {
    enum class Icon { None, Warning };
    enum class Buttons { Ok, YesNo };
    // A further button beside OK: pressing it does `run` and closes the box.
    struct Action {
        QString caption;
        std::function<void()> run;
    };
    QString text;
    QString title;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    std::vector<Action> actions;
};

// Where every message box of the program is shown; tests install one that
// answers in advance.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // True for Yes (and for OK).
    virtual bool show(const MessageBox& box) = 0;
};

MessageBoxes& messageBoxes();
std::unique_ptr<MessageBoxes> installMessageBoxes(std::unique_ptr<MessageBoxes> boxes);

// Shorthands for the two kinds.
void inform(const QString& text, const QString& title = {}, MessageBox::Icon icon = MessageBox::Icon::None);
bool askYesNo(const QString& text, const QString& title = {});

}  // namespace kestrune
