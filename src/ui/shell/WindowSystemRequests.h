#pragma once

#include <Qt>

class QWindow;

// The two requests a frameless window makes of the window manager, behind one seam so tests can
// count them (an offscreen window cannot be moved).
class WindowSystemRequests {
public:
    virtual ~WindowSystemRequests() = default;
    virtual void startMove(QWindow* window) = 0;
    virtual void startResize(QWindow* window, Qt::Edges edges) = 0;

    static WindowSystemRequests* shared();            // the installed one, the window manager's when none was
    static void install(WindowSystemRequests* requests); // not owned; nullptr restores the default
};

class QtWindowSystemRequests final : public WindowSystemRequests {
public:
    void startMove(QWindow* window) override;
    void startResize(QWindow* window, Qt::Edges edges) override;
};
