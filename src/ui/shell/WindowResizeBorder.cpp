/*
 * Maps a pointer position to the window edges it would resize, and uses that one answer for hit
 * testing, presses and the cursor shape. The static edgesAt() does the geometry, and the member
 * overload first rules out windows that cannot be resized. Since contains() follows the same
 * result, the grab zone and the cursor cannot disagree.
 */
#include "ui/shell/WindowResizeBorder.h"

#include "ui/shell/WindowSystemRequests.h"

#include <QCursor>
#include <QMouseEvent>
#include <QQuickWindow>

WindowResizeBorder::WindowResizeBorder(QQuickItem* parent) : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
}

void WindowResizeBorder::setMargin(qreal margin)
{
    if (qFuzzyCompare(margin, m_margin))
        return;
    m_margin = margin;
    emit marginChanged();
}

Qt::Edges WindowResizeBorder::edgesAt(QPointF point, QSizeF size, qreal margin)
{
    const qreal x = point.x(), y = point.y(), w = size.width(), h = size.height();
    // The area is half-open: in a width of 800, x = 0 is inside and x = 800 is outside. A margin
    // of zero or less turns all edges off.
    if (margin <= 0 || x < 0 || y < 0 || x >= w || y >= h)
        return {};
    // Corners reach twice as far along an edge as the edge is deep. With margin 6, the point (10,
    // 2) is near the top only, but 10 is below 12, so it grabs left and top; (20, 2) grabs just
    // the top.
    const qreal corner = 2 * margin;
    Qt::Edges edges;
    const bool nearLeft = x < margin, nearRight = x >= w - margin;
    const bool nearTop = y < margin, nearBottom = y >= h - margin;
    if (nearLeft || nearRight || nearTop || nearBottom) {
        // Opposite edges exclude each other; in an area too narrow for both, left wins over right,
        // and below, top over bottom.
        if (nearLeft || (x < corner && (nearTop || nearBottom)))
            edges |= Qt::LeftEdge;
        else if (nearRight || (x >= w - corner && (nearTop || nearBottom)))
            edges |= Qt::RightEdge;
        if (nearTop || (y < corner && (nearLeft || nearRight)))
            edges |= Qt::TopEdge;
        else if (nearBottom || (y >= h - corner && (nearLeft || nearRight)))
            edges |= Qt::BottomEdge;
    }
    return edges;
}

bool WindowResizeBorder::resizable() const
{
    const QQuickWindow* w = window();
    return w && !(w->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen));
}

Qt::Edges WindowResizeBorder::edgesAt(QPointF point) const
{
    return resizable() ? edgesAt(point, size(), m_margin) : Qt::Edges{};
}

// Refusing points away from the edges lets Qt deliver their presses and hovers to the items
// beneath.
bool WindowResizeBorder::contains(const QPointF& point) const { return edgesAt(point) != Qt::Edges{}; }

void WindowResizeBorder::mousePressEvent(QMouseEvent* event)
{
    const Qt::Edges edges = edgesAt(event->position());
    if (!edges) {
        event->ignore();
        return;
    }
    event->accept();
    WindowSystemRequests::shared()->startResize(window(), edges);
}

void WindowResizeBorder::hoverEnterEvent(QHoverEvent* event) { updateCursor(event->position()); }
void WindowResizeBorder::hoverMoveEvent(QHoverEvent* event) { updateCursor(event->position()); }

void WindowResizeBorder::updateCursor(QPointF point)
{
    const Qt::Edges edges = edgesAt(point);
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge))
        shape = Qt::SizeFDiagCursor;
    else if (edges == (Qt::RightEdge | Qt::TopEdge) || edges == (Qt::LeftEdge | Qt::BottomEdge))
        shape = Qt::SizeBDiagCursor;
    else if (edges & (Qt::LeftEdge | Qt::RightEdge))
        shape = Qt::SizeHorCursor;
    else if (edges & (Qt::TopEdge | Qt::BottomEdge))
        shape = Qt::SizeVerCursor;
    setCursor(QCursor(shape));
}
