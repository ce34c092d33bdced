#pragma once

#include <QObject>
#include <QPointer>

// Moves `filter`'s event filter from the window in `watched` to `window`, which it then holds.
// False when that is the window already watched (nothing to tell).
template <class Window>
bool watchWindow(QObject* filter, QPointer<Window>& watched, Window* window)
{
    if (watched == window)
        return false;
    if (watched)
        watched->removeEventFilter(filter);
    watched = window;
    if (window)
        window->installEventFilter(filter);
    return true;
}
