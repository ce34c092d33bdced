#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The press area of a round composer button: a circle of `diameter` centred in `item`. Set as the
// button's containment mask so the corners of its square frame do not react.
class ComposerCircleMask : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* item READ item WRITE setItem NOTIFY changed)
    Q_PROPERTY(double diameter READ diameter WRITE setDiameter NOTIFY changed)
public:
    using QObject::QObject;

    QQuickItem* item() const { return m_item; }
    void setItem(QQuickItem* item)
    {
        m_item = item;
        emit changed();
    }
    double diameter() const { return m_diameter; }
    void setDiameter(double diameter)
    {
        m_diameter = diameter;
        emit changed();
    }

    Q_INVOKABLE bool contains(const QPointF& point) const
    {
        if (!m_item)
            return false;
        const double dx = point.x() - m_item->width() / 2;
        const double dy = point.y() - m_item->height() / 2;
        return dx * dx + dy * dy <= m_diameter * m_diameter / 4;
    }

signals:
    void changed();

private:
    QPointer<QQuickItem> m_item;
    double m_diameter = 40;
};
