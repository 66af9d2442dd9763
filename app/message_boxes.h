#pragma once

#include <memory>

#include <QString>
#include <QStringList>

namespace kestrune {

// One message to the user: a text, a title, an optional warning icon, OK or
// Yes/No buttons, and any further buttons beside them. An empty title shows
// the program's name.
struct MessageBox {
    enum class Icon { None, Warning };
    enum class Buttons { Ok, YesNo };
    QString text;
    QString title;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    // Captions with their access keys ("&Open Folder"), shown in this order
    // after OK or No; pressing one closes the box.
    QStringList extraButtons;
    // Where Enter lands when the box opens: Yes, or No for a question whose
    // Yes loses something.
    bool noIsDefault = false;
};

// How a box was closed: OK (as Yes), Yes, No, without an answer (close box,
// Alt+F4, Escape), or by the further button `extraButton`.
struct MessageAnswer {
    enum class Kind { Yes, No, Closed, Extra };
    Kind kind = Kind::Closed;
    int extraButton = -1;

    static MessageAnswer yes() { return {Kind::Yes, -1}; }
    static MessageAnswer no() { return {Kind::No, -1}; }
    static MessageAnswer closed() { return {Kind::Closed, -1}; }
    static MessageAnswer extra(int index) { return {Kind::Extra, index}; }
};

// Where every message box of the program is shown; tests install one that
// answers in advance.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual MessageAnswer show(const MessageBox& box) = 0;
};

MessageBoxes& messageBoxes();
std::unique_ptr<MessageBoxes> installMessageBoxes(std::unique_ptr<MessageBoxes> boxes);

// Shorthands. askYesNo is true only for Yes: a question closed without an
// answer does not do what it asked about.
void inform(const QString& text, const QString& title = {}, MessageBox::Icon icon = MessageBox::Icon::None);
bool askYesNo(const QString& text, const QString& title = {});

}  // namespace kestrune
