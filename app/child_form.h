#pragma once

#include <QWidget>

class QMdiSubWindow;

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
    // A disabled window takes no input and cannot be closed.
    void setWindowEnabled(bool enabled);
    void closeForm();

protected:
    enum class TitleButtons { None, Close };
    // Frames the form, sized in twips, and shows it centred in the main window.
    void showAsChild(const QString& caption, int widthTwips, int heightTwips, TitleButtons buttons = TitleButtons::None);
    // Moves the framed window so that its top left corner is at `topLeft` of the client area.
    void moveFrameTo(QPoint topLeft);
    int twips(int value) const;
    QSize clientSize() const;

private:
    MDIForm1& m_main;
    QMdiSubWindow* m_frame = nullptr;
};

}  // namespace kestrune
