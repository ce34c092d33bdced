#pragma once

#include <QAccessible>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

// While `sealed`, nothing under `roots` answers an assistive technology: no action, no value, no
// text, no focus. A program that took hold of a control before (a "Copy code" button, a setting's
// stepper) finds it gone, and one it reaches meanwhile is an empty shell. Disabling the items is
// not enough: Qt Quick runs an item's accessibility actions (`Accessible.onPressAction`, a
// checkable's toggle, a value's step) whether the item is enabled or not.
//
// How: every item under the roots that has an accessible interface gets an inert one in its
// place, under a new id, so the ids handed out before are dead; items that become accessible
// while sealed get one too, before the event loop serves any request. Unsealing drops the inert
// ones, and the items get their own again, under new ids, when next asked for.
//
// Only while an assistive technology is listening (QAccessible::isActive()): without one, no
// program holds anything, and the items are left alone.
class AccessibleSeal : public QObject, private QAccessible::ActivationObserver {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool sealed READ isSealed WRITE setSealed NOTIFY sealedChanged)
    Q_PROPERTY(QList<QObject*> roots READ roots WRITE setRoots NOTIFY rootsChanged)
public:
    explicit AccessibleSeal(QObject* parent = nullptr);
    ~AccessibleSeal() override;

    bool isSealed() const { return m_sealed; }
    void setSealed(bool sealed);
    QList<QObject*> roots() const;
    void setRoots(const QList<QObject*>& roots);

    // Whether `interface` is the inert one a seal put in an item's place.
    static bool isInert(QAccessibleInterface* interface);
    // Seals as though an assistive technology listened: tests stand in for one, which the
    // offscreen platform never has. Read when a seal is set.
    static void assumeListening(bool on);

signals:
    void sealedChanged();
    void rootsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void accessibilityActiveChanged(bool active) override;
    void apply();
    void sealTree(QObject* root);
    void sealItem(QQuickItem* item);
    void sealLate();
    bool underRoots(QObject* object) const;
    void unseal();

    bool m_sealed = false;
    bool m_applied = false;
    QList<QPointer<QObject>> m_roots;
    QList<QAccessible::Id> m_inert;
    // Objects that took a child while sealed; looked at once their children are built.
    QList<QPointer<QObject>> m_late;
    bool m_lateQueued = false;
};
