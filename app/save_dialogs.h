#pragma once

#include <memory>

#include <QString>

namespace kestrune {

// Where the program asks for a file to save into; tests install one that
// answers in advance.
class SaveDialogs {
public:
    virtual ~SaveDialogs() = default;
    // The chosen path, or empty when the user cancels. `suffix` is added to a
    // name typed without one.
    virtual QString askSaveFileName(const QString& caption, const QString& suggested, const QString& filter,
                                    const QString& suffix) = 0;
};

SaveDialogs& saveDialogs();
std::unique_ptr<SaveDialogs> installSaveDialogs(std::unique_ptr<SaveDialogs> dialogs);

}  // namespace kestrune
