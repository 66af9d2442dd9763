#include "app/message_boxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace kestrune {

namespace {

class DialogMessageBoxes final : public MessageBoxes {
public:
    bool show(const MessageBox& box) override
    {
        QMessageBox dialog(QApplication::activeWindow());
        // Texts name paths and map names, shown as they are, never as markup.
        dialog.setTextFormat(Qt::PlainText);
        dialog.setText(box.text);
        dialog.setWindowTitle(box.title.isEmpty() ? QStringLiteral("Kestrune") : box.title);
        dialog.setIcon(box.icon == MessageBox::Icon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon);
        if (box.buttons == MessageBox::Buttons::YesNo) {
            dialog.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            dialog.setDefaultButton(QMessageBox::Yes);
        } else {
            dialog.setStandardButtons(QMessageBox::Ok);
            dialog.setDefaultButton(QMessageBox::Ok);
        }
        std::vector<QAbstractButton*> actions;
        for (const MessageBox::Action& action : box.actions)
            actions.push_back(dialog.addButton(action.caption, QMessageBox::ActionRole));
        const int answer = dialog.exec();
        for (std::size_t i = 0; i < actions.size(); ++i)
            if (dialog.clickedButton() == actions[i]) {
                box.actions[i].run();
                return true;
            }
        return answer == QMessageBox::Yes || answer == QMessageBox::Ok;
    }
};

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

std::unique_ptr<MessageBoxes> installMessageBoxes(std::unique_ptr<MessageBoxes> boxes)
{
    std::swap(installed(), boxes);
    return boxes;
}

void inform(const QString& text, const QString& title, MessageBox::Icon icon)
{
    messageBoxes().show({text, title, icon, MessageBox::Buttons::Ok, {}});
}

bool askYesNo(const QString& text, const QString& title)
{
    return messageBoxes().show({text, title, MessageBox::Icon::None, MessageBox::Buttons::YesNo, {}});
}

}  // namespace kestrune
