#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

// Keeps the keyboard's place in view on a scrolling page. Attached to a Flickable:
//     FocusReveal.enabled: true
// whenever the window's active focus moves to an item inside the Flickable's content, the content
// scrolls the least distance that shows the item whole with a margin, or its start when it is
// taller than the view. A control reached by Tab is then never pressed unseen. Focus that comes
// with a mouse press moves nothing.
class FocusReveal : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("FocusReveal is used as an attached property")
    QML_ATTACHED(FocusReveal)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(double margin READ margin WRITE setMargin NOTIFY marginChanged)
public:
    explicit FocusReveal(QObject* parent = nullptr);
    static FocusReveal* qmlAttachedProperties(QObject* object);

    // The content position that shows [itemStart, itemEnd] (content coordinates) in a view of
    // `viewExtent` now at `position`, kept within [minPosition, maxPosition].
    static double positionShowing(double position, double viewExtent, double minPosition, double maxPosition,
                                  double itemStart, double itemEnd, double margin);

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    double margin() const { return m_margin; }
    void setMargin(double margin);

    // Scrolls `item` (inside the Flickable's content) into view now.
    Q_INVOKABLE void reveal(QQuickItem* item);

signals:
    void enabledChanged();
    void marginChanged();

private:
    void followWindow();
    void focusMoved();

    QQuickItem* m_flickable = nullptr;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_focusConnection;
    bool m_enabled = false;
    double m_margin = 12;
};
