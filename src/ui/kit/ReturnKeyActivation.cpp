#include "ui/kit/ReturnKeyActivation.h"

#include "ui/kit/WindowWatch.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

void ReturnKeyActivation::setWindow(QQuickWindow* window)
{
    if (watchWindow(this, m_window, window))
        emit windowChanged();
}

bool ReturnKeyActivation::isActivationKey(int key, Qt::KeyboardModifiers modifiers)
{
    return (key == Qt::Key_Return || key == Qt::Key_Enter) && (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool ReturnKeyActivation::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window || event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!isActivationKey(key->key(), key->modifiers()))
        return false;
    QQuickItem* focused = m_window->activeFocusItem();
    if (!focused || !focused->inherits("QQuickAbstractButton") || !focused->isEnabled() || !focused->isVisible())
        return false;
    // The button's own answer first (a Keys handler of its own). A popup around it takes every
    // key it is sent, so the key cannot be left to travel up and be caught unanswered.
    QKeyEvent own(QEvent::KeyPress, key->key(), key->modifiers(), key->text(), key->isAutoRepeat());
    own.setAccepted(false);
    QCoreApplication::sendEvent(focused, &own);
    if (own.isAccepted() || key->isAutoRepeat())
        return true;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(focused, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(focused, &release);
    return true;
}
