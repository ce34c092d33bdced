/*
 * Routes move and resize requests to an installed handler, or to Qt's system move and resize when
 * there is none.
 */
#include "ui/shell/WindowSystemRequests.h"

#include <QWindow>
#include <atomic>

namespace {
std::atomic<WindowSystemRequests*> installedRequests{nullptr};
}

WindowSystemRequests* WindowSystemRequests::shared()
{
    if (WindowSystemRequests* requests = installedRequests.load())
        return requests;
    // Built on the first call that finds nothing installed, and kept until the program ends, so
    // callers never delete it.
    static QtWindowSystemRequests system;
    return &system;
}

void WindowSystemRequests::install(WindowSystemRequests* requests) { installedRequests.store(requests); }

void QtWindowSystemRequests::startMove(QWindow* window)
{
    if (window)
        window->startSystemMove();
}

void QtWindowSystemRequests::startResize(QWindow* window, Qt::Edges edges)
{
    if (window && edges)
        window->startSystemResize(edges);
}
