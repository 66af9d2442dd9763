#pragma once

#include <initializer_list>

#include <QWidget>

class QMdiSubWindow;
class QPushButton;

namespace kestrune {

class MDIForm1;

// A window of the program inside the main window's client area: a child
// window of fixed size, created afresh each time it opens and gone when it
// closes.
class ChildForm : public QWidget {
    Q_OBJECT
public:
    explicit ChildForm(MDIForm1& main);

    MDIForm1& main() const { return m_main; }
    // The child window that frames this form.
    QMdiSubWindow* frame() const { return m_frame; }
    // A disabled window takes no input and cannot be closed; enabled again,
    // it is the active window, so that the keyboard works in it at once.
    void setWindowEnabled(bool enabled);
    // The form's own way out (its OK, Cancel or close box).
    void closeForm();
    // Makes the window the active one, in front of every other.
    void bringToFront();

protected:
    enum class TitleButtons { None, Close };
    // Frames the form, sized in twips, and shows it centred in the main window.
    void showAsChild(const QString& caption, int widthTwips, int heightTwips,
                     TitleButtons buttons = TitleButtons::None);
    // Moves the framed window so that its top left corner is at `topLeft` of the client area.
    void moveFrameTo(QPoint topLeft);
    int twips(int value) const;
    QSize clientSize() const;
    // Enter presses `defaultButton` (or the button that has the focus), Escape
    // presses `cancelButton`, as in a dialog.
    void setDialogButtons(QPushButton* defaultButton, QPushButton* cancelButton = nullptr);
    // Gives the focus to the first of `controls` that the keyboard can reach,
    // when a click has just disabled the control that had it.
    static void focusFirstOf(std::initializer_list<QWidget*> controls);
    // Whether a close request now closes the window.
    bool mayClose() const;

    // A window without a close box refuses close requests from outside (a
    // window manager, Ctrl+F4), and a disabled window refuses every one.
    // A window that closes hands the focus on before its frame goes, so that
    // a screen reader never hears a frame that is about to vanish.
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Tab and Shift+Tab go round the form's own controls and never stop on
    // the frame around them.
    bool focusNextPrevChild(bool next) override;

private:
    MDIForm1& m_main;
    QMdiSubWindow* m_frame = nullptr;
    bool m_closeBox = false;
    bool m_closing = false;
    QPushButton* m_defaultButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};

// Enter and Escape in `form` as in a dialog: true when one of the buttons took the key.
bool pressDialogKey(QWidget* form, const QKeyEvent* event, QPushButton* defaultButton, QPushButton* cancelButton);

}  // namespace kestrune
