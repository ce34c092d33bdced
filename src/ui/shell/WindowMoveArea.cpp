/*
 * Turns a left press that travels far enough into a single request to move the window. The press
 * handler stores the starting point, the move handler measures from it, and release or loss of the
 * grab resets both flags.
 */
#include "ui/shell/WindowMoveArea.h"

#include "ui/shell/WindowSystemRequests.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QStyleHints>

WindowMoveArea::WindowMoveArea(QQuickItem* parent) : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
}

void WindowMoveArea::mousePressEvent(QMouseEvent* event)
{
    m_pressAt = event->scenePosition();
    m_pressed = true;
    m_moving = false;
    event->accept();
}

void WindowMoveArea::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed || m_moving)
        return;
    // Horizontal and vertical travel add up: with a drag distance of 10, a move of (6, 5) counts
    // as 11 and starts.
    const QPointF moved = event->scenePosition() - m_pressAt;
    if (moved.manhattanLength() < QGuiApplication::styleHints()->startDragDistance())
        return;
    // One request per press: the window manager takes the pointer from here on.
    m_moving = true;
    WindowSystemRequests::shared()->startMove(window());
}

void WindowMoveArea::mouseReleaseEvent(QMouseEvent*) { m_pressed = m_moving = false; }

void WindowMoveArea::mouseUngrabEvent() { m_pressed = m_moving = false; }
