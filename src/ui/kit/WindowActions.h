#pragma once

#include "ui/kit/ControlledWindow.h"
#include "ui/kit/WindowControl.h"

#include <QPointer>
#include <QWindow>

// Carries out a window control's action on a real window.
class QWindowTarget final : public ControlledWindow {
public:
    explicit QWindowTarget(QWindow* window) : m_window(window) {}
    void requestClose() override;
    void minimize() override;
    bool isMaximized() const override;
    void maximize() override;
    void restore() override;

private:
    QPointer<QWindow> m_window;
};

class WindowActions {
public:
    WindowActions() = delete;

    // The window the controls act on: the focus window, else the main window, else none.
    static ControlledWindow* target(ControlledWindow* focusWindow, ControlledWindow* mainWindow);
    // No target: nothing happens.
    static void perform(WindowControl control, ControlledWindow* target);

    // The window main() created; held weakly, so a closed window is simply gone.
    static void setMainWindow(QWindow* window);
    static QWindow* mainWindow();
    // perform() on the application's focus window, else the main window.
    static void performOnApplicationWindow(WindowControl control);
};
