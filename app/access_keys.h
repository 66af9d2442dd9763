#pragma once

#include <QObject>

namespace kestrune {

// Alt+letter presses the button of that access key in the window that has the
// keyboard focus before the main window's menus see the key: every child
// window shares the main window, where Qt would find the menu bar's access key
// and the child's buttons' alike and press none of the buttons.
class ChildAccessKeys final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace kestrune
