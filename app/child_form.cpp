/*
 * Puts a form into a frame in the main window's MDI area and runs its life there: sizing,
 * activation, keyboard focus and closing. A derived form builds its controls first and then calls
 * showAsChild, which creates the frame that the other methods work on; until then m_frame is null
 * and they check for it. Close requests all pass through closeEvent, where mayClose decides from
 * the close box, the enabled state and m_closing. The dialog keys go through pressDialogKey, which
 * needs only a form and its two buttons.
 */
#include "app/child_form.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>

#include "app/form_controls.h"
#include "app/mdi_form1.h"

namespace kestrune {

ChildForm::ChildForm(MDIForm1& main)
    : m_main(main)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

// The order matters: the frame must have its fixed size before it can be centred, and must be
// shown before bringToFront looks for a visible control to focus.
void ChildForm::showAsChild(const QString& caption, int widthTwips, int heightTwips, TitleButtons buttons)
{
    Qt::WindowFlags flags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    // A subwindow's close button is drawn only together with the system menu.
    m_closeBox = buttons == TitleButtons::Close;
    if (m_closeBox)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    m_frame = m_main.area()->addSubWindow(this, flags);
    m_frame->setAttribute(Qt::WA_DeleteOnClose);
    if (m_closeBox) {
        // The window's own menu offers what its title bar does: no resizing.
        auto* systemMenu = new QMenu(m_frame);
        // The action closes the frame and not the form, so it takes the same path as the title
        // bar's button.
        systemMenu->addAction(QStringLiteral("&Close"), m_frame, &QWidget::close);
        m_frame->setSystemMenu(systemMenu);
    }
    m_frame->setWindowTitle(caption);
    // The size is that of the whole frame, title bar included, so the form itself gets less.
    m_frame->setFixedSize(twips(widthTwips), twips(heightTwips));
    const QSize client = clientSize();
    // In an area 600 pixels wide a frame of 800 gets x = 300 - 400 = -100, which moveFrameTo
    // raises to 0.
    moveFrameTo({client.width() / 2 - m_frame->width() / 2, client.height() / 2 - m_frame->height() / 2});
    m_frame->show();
    bringToFront();
    // A window bigger than the area opens seen from its title bar.
    m_main.scrollToOpened(m_frame);
}

void ChildForm::moveFrameTo(QPoint topLeft)
{
    // Never above or left of the client area, where its title bar would be
    // out of reach; what lies past its right or bottom edge is scrolled to.
    m_frame->move(std::max(0, topLeft.x()), std::max(0, topLeft.y()));
}

int ChildForm::twips(int value) const
{
    return twipsFor(&m_main, value);
}

QSize ChildForm::clientSize() const
{
    return m_main.area()->viewport()->size();
}

void ChildForm::setDialogButtons(QPushButton* defaultButton, QPushButton* cancelButton)
{
    m_defaultButton = defaultButton;
    m_cancelButton = cancelButton;
    if (defaultButton)
        defaultButton->setDefault(true);
}

// Disabling the frame disables the form and its controls with it. The activation is queued to run
// from the event loop, with the form as its context, so it is dropped if the form is destroyed
// first.
void ChildForm::setWindowEnabled(bool enabled)
{
    if (!m_frame)
        return;
    m_frame->setEnabled(enabled);
    // Once the dialog that gave the input back has closed, which takes the
    // focus with it.
    if (enabled)
        QMetaObject::invokeMethod(this, &ChildForm::bringToFront, Qt::QueuedConnection);
}

void ChildForm::bringToFront()
{
    if (!m_frame)
        return;
    m_frame->raise();
    m_main.area()->setActiveSubWindow(m_frame);
    // A control of this form that already has the focus keeps it; otherwise the form's last
    // focused control gets it back, and failing that the first one that Tab can reach.
    if (isAncestorOf(QApplication::focusWidget()))
        return;
    if (QWidget* last = focusWidget(); last && last->isEnabled() && last->isVisible()) {
        last->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The focus chain is a ring through the whole main window, so controls of other forms turn up
    // in it and are passed over; coming back to the form itself ends the search.
    for (QWidget* next = nextInFocusChain(); next != this; next = next->nextInFocusChain()) {
        if (isAncestorOf(next) && next->isEnabled() && next->isVisible() && (next->focusPolicy() & Qt::TabFocus)) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void ChildForm::closeForm()
{
    // Set before the close request goes out, because mayClose would otherwise refuse it for a form
    // without a close box.
    m_closing = true;
    if (m_frame)
        m_frame->close();
    else
        close();
}

// closeForm gets through even while the window is disabled; a request from elsewhere needs both
// the close box and an enabled window.
bool ChildForm::mayClose() const
{
    const bool enabled = !m_frame || m_frame->isEnabled();
    return m_closing || (m_closeBox && enabled);
}

void ChildForm::closeEvent(QCloseEvent* event)
{
    if (!mayClose()) {
        event->ignore();
        return;
    }
    m_closing = true;
    // The focus is handed on only if it is inside this frame, so closing a window in the
    // background does not pull it away from where the user is working.
    if (m_frame && m_frame->isAncestorOf(QApplication::focusWidget()))
        m_main.focusAfterClosing(m_frame);
    QWidget::closeEvent(event);
}

bool ChildForm::focusNextPrevChild(bool next)
{
    QWidget* from = QApplication::focusWidget();
    if (!isAncestorOf(from))
        return QWidget::focusNextPrevChild(next);
    for (QWidget* w = from;;) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        // Once round without finding another stop: the focus stays, and true tells Qt that the key
        // is dealt with, so it does not search outside the form.
        if (w == from)
            return true;
        // A control with a focus proxy would pass the focus to another widget, so it is no stop of
        // its own.
        if (isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            !w->focusProxy()) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
}

// The order of the list is the order of preference; if no control qualifies, the focus is left
// alone.
void ChildForm::focusFirstOf(std::initializer_list<QWidget*> controls)
{
    for (QWidget* control : controls) {
        if (control->isVisible() && control->isEnabled() && (control->focusPolicy() & Qt::TabFocus)) {
            control->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void ChildForm::keyPressEvent(QKeyEvent* event)
{
    if (!pressDialogKey(this, event, m_defaultButton, m_cancelButton))
        QWidget::keyPressEvent(event);
}

bool pressDialogKey(QWidget* form, const QKeyEvent* event, QPushButton* defaultButton, QPushButton* cancelButton)
{
    // Enter on the number pad carries the keypad modifier and still counts, while Shift+Enter or
    // Ctrl+Escape is left to others.
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    QPushButton* pressed = nullptr;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // As in a dialog, a button with the focus is the one Enter presses.
        auto* focused = qobject_cast<QPushButton*>(form->focusWidget());
        pressed = focused && form->isAncestorOf(focused) ? focused : defaultButton;
    } else if (event->key() == Qt::Key_Escape) {
        pressed = cancelButton;
    }
    // A hidden or disabled button does not take the key; false lets the caller pass it on.
    if (!pressed || !pressed->isEnabled() || !pressed->isVisible())
        return false;
    pressed->click();
    return true;
}

}  // namespace kestrune
