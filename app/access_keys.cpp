#include "app/access_keys.h"

#include <QAbstractButton>
#include <QDialog>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPointer>

#include "app/child_form.h"

namespace kestrune {

namespace {

// The child window or window of its own that holds `widget`; none for the main
// window itself and for message boxes, which handle their own keys.
QWidget* formOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<ChildForm*>(w))
            return w;
        if (w->isWindow())
            return qobject_cast<QMainWindow*>(w) || qobject_cast<QDialog*>(w) ? nullptr : w;
    }
    return nullptr;
}

QAbstractButton* buttonFor(QWidget* form, const QKeyCombination& key)
{
    const QKeySequence pressed(key);
    for (QAbstractButton* button : form->findChildren<QAbstractButton*>())
        if (button->isVisible() && button->isEnabled() && QKeySequence::mnemonic(button->text()) == pressed)
            return button;
    return nullptr;
}

}  // namespace

bool ChildAccessKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier || key->key() < Qt::Key_0 || key->key() > Qt::Key_Z)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    QWidget* form = widget ? formOf(widget) : nullptr;
    QAbstractButton* button = form ? buttonFor(form, QKeyCombination(Qt::AltModifier, Qt::Key(key->key()))) : nullptr;
    if (!button)
        return false;
    // Claiming the override keeps the key from every shortcut; the key press
    // that follows is the one that presses the button.
    if (event->type() == QEvent::KeyPress) {
        // Pressed first, and given the focus only if it is still there to
        // use: a button that closes its window or hands the input to another
        // would otherwise take the focus a moment before it is gone, and a
        // screen reader would announce a control that no longer exists.
        const QPointer<QAbstractButton> pressed = button;
        button->click();
        if (pressed && pressed->isVisible() && pressed->isEnabled())
            pressed->setFocus(Qt::ShortcutFocusReason);
    }
    event->accept();
    return true;
}

}  // namespace kestrune
