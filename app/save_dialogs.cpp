/*
 * Asks for a save path through one replaceable object, by default a Qt file dialog built afresh
 * for each question.
 */
#include "app/save_dialogs.h"

#include <QApplication>
#include <QFileDialog>

namespace kestrune {

namespace {

class FileSaveDialogs final : public SaveDialogs {
public:
    QString askSaveFileName(const QString& caption, const QString& suggested, const QString& filter,
                            const QString& suffix) override
    {
        QFileDialog dialog(QApplication::activeWindow(), caption, suggested, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(suffix);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().constFirst();
    }
};

// The slot is made on first use and returned by reference, so that a swap changes the slot itself.
std::unique_ptr<SaveDialogs>& installed()
{
    static std::unique_ptr<SaveDialogs> dialogs = std::make_unique<FileSaveDialogs>();
    return dialogs;
}

}  // namespace

SaveDialogs& saveDialogs()
{
    return *installed();
}

std::unique_ptr<SaveDialogs> installSaveDialogs(std::unique_ptr<SaveDialogs> dialogs)
{
    // After the swap `dialogs` holds the former object, which the caller now owns and can install
    // again.
    std::swap(installed(), dialogs);
    return dialogs;
}

}  // namespace kestrune
