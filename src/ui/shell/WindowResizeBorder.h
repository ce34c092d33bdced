#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The window's edges and corners, above all content: a press within `margin` of an edge asks
// the window manager to resize from that edge (the window's minimum size bounds the result), and
// the pointer shows the matching resize shape. Everywhere else the item is not there, so presses
// reach the content. A maximised or full-screen window has no resize edges.
class WindowResizeBorder : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal margin READ margin WRITE setMargin NOTIFY marginChanged)
public:
    explicit WindowResizeBorder(QQuickItem* parent = nullptr);

    qreal margin() const { return m_margin; }
    void setMargin(qreal margin);

    // The edges a point of an area of `size` grabs: those within `margin`, plus the neighbouring
    // edge within twice the margin of a corner, so corners are easy to hit.
    static Qt::Edges edgesAt(QPointF point, QSizeF size, qreal margin);
    Qt::Edges edgesAt(QPointF point) const;

    bool contains(const QPointF& point) const override;

signals:
    void marginChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void hoverEnterEvent(QHoverEvent* event) override;

private:
    bool resizable() const;
    void updateCursor(QPointF point);

    qreal m_margin = 6;
};
