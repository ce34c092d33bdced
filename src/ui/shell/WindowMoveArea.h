#pragma once

#include <QPointF>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The window's background: a press that no control above took, dragged past the platform's drag
// distance, asks the window manager to move the window. Lies beneath all content, so buttons,
// fields and lists keep their own presses.
class WindowMoveArea : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit WindowMoveArea(QQuickItem* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;

private:
    QPointF m_pressAt;
    bool m_pressed = false;
    bool m_moving = false;
};
