/*
 * Shows message boxes and turns the button pressed into a MessageAnswer. inform() and askYesNo()
 * fill in a MessageBox and pass it to whatever implementation messageBoxes() returns, a
 * QMessageBox one unless installMessageBoxes() has put another in its place. The installed object
 * is the state they share.
 */
#include "app/message_boxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace kestrune {

namespace {

class DialogMessageBoxes final : public MessageBoxes {
public:
    MessageAnswer show(const MessageBox& box) override
    {
        QMessageBox dialog(QApplication::activeWindow());
        // Texts name paths and map names, shown as they are, never as markup.
        dialog.setTextFormat(Qt::PlainText);
        dialog.setText(box.text);
        dialog.setWindowTitle(box.title.isEmpty() ? QStringLiteral("Kestrune") : box.title);
        dialog.setIcon(box.icon == MessageBox::Icon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon);
        if (box.buttons == MessageBox::Buttons::YesNo) {
            dialog.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            dialog.setDefaultButton(box.noIsDefault ? QMessageBox::No : QMessageBox::Yes);
            // QMessageBox would take No for Escape and the close box; a
            // hidden Cancel, which it takes instead, tells a close from an answer.
            dialog.addButton(QMessageBox::Cancel)->hide();
        } else {
            dialog.setStandardButtons(QMessageBox::Ok);
            dialog.setDefaultButton(QMessageBox::Ok);
            // With further buttons QMessageBox finds no Escape button of its own.
            dialog.setEscapeButton(QMessageBox::Ok);
        }
        QList<QPushButton*> extras;
        for (const QString& caption : box.extraButtons)
            extras.append(dialog.addButton(caption, QMessageBox::ActionRole));
        // Blocks in a nested event loop until the box is dismissed, so other events of the program
        // still run meanwhile.
        dialog.exec();

        QAbstractButton* pressed = dialog.clickedButton();
        // The index is the caption's place in box.extraButtons: pressing the second gives
        // extra(1). The cast pointer is only compared, never dereferenced.
        if (const auto index = extras.indexOf(static_cast<QPushButton*>(pressed)); index >= 0)
            return MessageAnswer::extra(static_cast<int>(index));
        // Escape on an Ok box counts as Ok, so it gives yes() here, not closed().
        if (pressed == dialog.button(QMessageBox::Yes) || pressed == dialog.button(QMessageBox::Ok))
            return MessageAnswer::yes();
        if (pressed == dialog.button(QMessageBox::No))
            return MessageAnswer::no();
        return MessageAnswer::closed();
    }
};

// Built at the first call and returned by reference, so that installMessageBoxes() can swap the
// owner itself.
std::unique_ptr<MessageBoxes>& installed()
{
    static std::unique_ptr<MessageBoxes> boxes = std::make_unique<DialogMessageBoxes>();
    return boxes;
}

}  // namespace

MessageBoxes& messageBoxes()
{
    return *installed();
}

// Returns the previous implementation, which the caller now owns and can install again later.
// `boxes` must not be null, as messageBoxes() dereferences it.
std::unique_ptr<MessageBoxes> installMessageBoxes(std::unique_ptr<MessageBoxes> boxes)
{
    std::swap(installed(), boxes);
    return boxes;
}

void inform(const QString& text, const QString& title, MessageBox::Icon icon)
{
    MessageBox box;
    box.text = text;
    box.title = title;
    box.icon = icon;
    messageBoxes().show(box);
}

// Closing the box without an answer gives false, just as No does.
bool askYesNo(const QString& text, const QString& title)
{
    MessageBox box;
    box.text = text;
    box.title = title;
    box.buttons = MessageBox::Buttons::YesNo;
    return messageBoxes().show(box).kind == MessageAnswer::Kind::Yes;
}

}  // namespace kestrune
