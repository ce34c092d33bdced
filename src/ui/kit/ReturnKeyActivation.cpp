#include "ui/kit/ReturnKeyActivation.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

void ReturnKeyActivation::setWindow(QQuickWindow* window)
{
    if (window == m_window)
        return;
    if (m_root)
        m_root->removeEventFilter(this);
    m_window = window;
    // The root item sees a key only when every item from the focused one up left it unanswered.
    m_root = window ? window->contentItem() : nullptr;
    if (m_root)
        m_root->installEventFilter(this);
    emit windowChanged();
}

bool ReturnKeyActivation::isActivationKey(int key, Qt::KeyboardModifiers modifiers)
{
    return (key == Qt::Key_Return || key == Qt::Key_Enter) && (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool ReturnKeyActivation::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_root || event->type() != QEvent::KeyPress || !m_window)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->isAutoRepeat() || !isActivationKey(key->key(), key->modifiers()))
        return false;
    QQuickItem* focused = m_window->activeFocusItem();
    if (!focused || !focused->inherits("QQuickAbstractButton") || !focused->isEnabled() || !focused->isVisible())
        return false;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(focused, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(focused, &release);
    return true;
}
