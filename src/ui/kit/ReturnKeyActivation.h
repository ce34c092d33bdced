#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

// Return and Enter press the focused button as Space does (the controls' style answers Space
// only), unless the button answers the key itself. Put one in each window:
//     ReturnKeyActivation { window: theWindow }
class ReturnKeyActivation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)
public:
    using QObject::QObject;

    QQuickWindow* window() const { return m_window; }
    void setWindow(QQuickWindow* window);

    // Whether `key` with `modifiers` asks to press the focused button.
    static bool isActivationKey(int key, Qt::KeyboardModifiers modifiers);

signals:
    void windowChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QQuickWindow> m_window;
};
