/*
 * Routes a window control to the window it should act on. performOnApplicationWindow() wraps the
 * focus window and the main window, target() picks one, and perform() translates the control into
 * calls on it. The choice and the dispatch work on the ControlledWindow interface, so they need no
 * real window.
 */
#include "ui/kit/WindowActions.h"

#include <QGuiApplication>
#include <memory>

void QWindowTarget::requestClose()
{
    // The window is held weakly and may be destroyed at any time, so each method checks it first;
    // a missing window counts as not maximized.
    if (m_window)
        m_window->close();
}

void QWindowTarget::minimize()
{
    if (m_window)
        m_window->showMinimized();
}

bool QWindowTarget::isMaximized() const { return m_window && (m_window->windowStates() & Qt::WindowMaximized); }

void QWindowTarget::maximize()
{
    if (m_window)
        m_window->showMaximized();
}

void QWindowTarget::restore()
{
    if (m_window)
        m_window->showNormal();
}

namespace {
QPointer<QWindow>& mainWindowSlot()
{
    // Created on first use and shared by the setter and the getter.
    static QPointer<QWindow> window;
    return window;
}
}

ControlledWindow* WindowActions::target(ControlledWindow* focusWindow, ControlledWindow* mainWindow)
{
    return focusWindow ? focusWindow : mainWindow;
}

void WindowActions::perform(WindowControl control, ControlledWindow* target)
{
    if (!target)
        return;
    switch (action(control)) {
    case WindowAction::requestClose:
        target->requestClose();
        break;
    case WindowAction::minimize:
        target->minimize();
        break;
    case WindowAction::toggleMaximized:
        if (target->isMaximized())
            target->restore();
        else
            target->maximize();
        break;
    }
}

void WindowActions::setMainWindow(QWindow* window) { mainWindowSlot() = window; }
QWindow* WindowActions::mainWindow() { return mainWindowSlot(); }

void WindowActions::performOnApplicationWindow(WindowControl control)
{
    // These wrappers own what target() returns as a plain pointer, so both must live until
    // perform() has finished.
    std::unique_ptr<QWindowTarget> focus;
    std::unique_ptr<QWindowTarget> main;
    if (QWindow* window = QGuiApplication::focusWindow())
        focus = std::make_unique<QWindowTarget>(window);
    if (QWindow* window = mainWindow())
        main = std::make_unique<QWindowTarget>(window);
    perform(control, target(focus.get(), main.get()));
}
