#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

// The fade-and-shrink with which rows enter and leave a scrolling view, in step with the scroll
// position. Attached to a delegate of a ListView or Flickable:
//     ScrollAppear.enabled: true
// sets the delegate's opacity and scale (about its centre) from how far it lies outside the
// view, along the view's own axis: p = 1 - visible extent / min(row extent, view extent),
// opacity 1 - 0.65 p, scale 1 - 0.03 p. Under Reduce Motion both stay 1.
class ScrollAppear : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ScrollAppear is used as an attached property")
    QML_ATTACHED(ScrollAppear)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(double progress READ progress NOTIFY effectChanged)
public:
    struct Effect {
        double opacity = 1;
        double scale = 1;
    };

    explicit ScrollAppear(QObject* parent = nullptr);
    static ScrollAppear* qmlAttachedProperties(QObject* object);

    // How far a row lies outside the view, 0 (fully inside, or covering the whole view) to 1.
    // Positions are along the view's axis, relative to the view's leading edge.
    static double progress(double rowStart, double rowExtent, double viewExtent);
    static Effect effect(double progress, bool reduceMotion);

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    double progress() const { return m_progress; }

signals:
    void enabledChanged();
    void effectChanged();

private slots:
    void update();

private:
    void attach();

    QQuickItem* m_item = nullptr;
    QPointer<QQuickItem> m_view;
    QList<QMetaObject::Connection> m_viewConnections;
    bool m_enabled = false;
    double m_progress = 0;
};
