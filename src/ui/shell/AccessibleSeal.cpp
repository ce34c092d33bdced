#include "ui/shell/AccessibleSeal.h"

#include <QAccessibleObject>
#include <QChildEvent>
#include <QCoreApplication>
#include <QQuickItem>

namespace {
bool listeningAssumed = false;

// What a sealed item shows an assistive technology: an object with no name, no children, no
// place, no action, no value and no text, invisible and disabled.
class InertInterface final : public QAccessibleObject {
public:
    explicit InertInterface(QObject* object) : QAccessibleObject(object) {}

    QAccessibleInterface* parent() const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text) const override { return {}; }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Client; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = true;
        state.offscreen = true;
        state.disabled = true;
        return state;
    }
    // No action, value, text or any other interface: there is nothing to call.
    void* interface_cast(QAccessible::InterfaceType) override { return nullptr; }
};
}

AccessibleSeal::AccessibleSeal(QObject* parent) : QObject(parent)
{
    QAccessible::installActivationObserver(this);
}

AccessibleSeal::~AccessibleSeal()
{
    QAccessible::removeActivationObserver(this);
    unseal();
}

bool AccessibleSeal::isInert(QAccessibleInterface* interface) { return dynamic_cast<InertInterface*>(interface); }

void AccessibleSeal::assumeListening(bool on) { listeningAssumed = on; }

void AccessibleSeal::setSealed(bool sealed)
{
    if (m_sealed == sealed)
        return;
    m_sealed = sealed;
    apply();
    emit sealedChanged();
}

QList<QObject*> AccessibleSeal::roots() const
{
    QList<QObject*> out;
    for (const QPointer<QObject>& root : m_roots) {
        if (root)
            out.append(root.data());
    }
    return out;
}

void AccessibleSeal::setRoots(const QList<QObject*>& roots)
{
    if (this->roots() == roots)
        return;
    m_roots.clear();
    for (QObject* root : roots) {
        if (root)
            m_roots.append(root);
    }
    // A root that came while sealed is sealed too; one that went keeps its seals until unsealing.
    if (m_applied) {
        for (QObject* root : roots)
            sealTree(root);
    }
    emit rootsChanged();
}

void AccessibleSeal::accessibilityActiveChanged(bool) { apply(); }

void AccessibleSeal::apply()
{
    const bool seal = m_sealed && (QAccessible::isActive() || listeningAssumed);
    if (seal == m_applied)
        return;
    m_applied = seal;
    if (!seal) {
        unseal();
        return;
    }
    // Watches for items that become accessible while sealed: each one's accessibility attachment
    // is a child it takes.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
    for (QObject* root : roots())
        sealTree(root);
}

void AccessibleSeal::sealTree(QObject* root)
{
    // Both trees: a popup's item stands under the overlay, and a closed one's hangs only from the
    // popup, which hangs from the item that declared it.
    QSet<QObject*> seen;
    QList<QObject*> todo{root};
    while (!todo.isEmpty()) {
        QObject* object = todo.takeLast();
        if (!object || seen.contains(object))
            continue;
        seen.insert(object);
        if (auto* item = qobject_cast<QQuickItem*>(object)) {
            sealItem(item);
            for (QQuickItem* child : item->childItems())
                todo.append(child);
        }
        todo.append(object->children());
    }
}

void AccessibleSeal::sealItem(QQuickItem* item)
{
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(item);
    if (!interface || isInert(interface))
        return;
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(interface));
    m_inert.append(QAccessible::registerAccessibleInterface(new InertInterface(item)));
}

bool AccessibleSeal::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ChildAdded && m_applied) {
        // The child is not built yet, nor perhaps placed: looked at from the event loop, which
        // runs that before any request that could reach it.
        m_late.append(watched);
        if (!m_lateQueued) {
            m_lateQueued = true;
            QMetaObject::invokeMethod(this, &AccessibleSeal::sealLate, Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}

void AccessibleSeal::sealLate()
{
    m_lateQueued = false;
    const QList<QPointer<QObject>> late = std::exchange(m_late, {});
    if (!m_applied)
        return;
    for (const QPointer<QObject>& object : late) {
        if (object && underRoots(object))
            sealTree(object);
    }
}

bool AccessibleSeal::underRoots(QObject* object) const
{
    const QList<QObject*> roots = this->roots();
    for (QObject* at = object; at;) {
        if (roots.contains(at))
            return true;
        auto* item = qobject_cast<QQuickItem*>(at);
        at = item && item->parentItem() ? item->parentItem() : at->parent();
    }
    return false;
}

void AccessibleSeal::unseal()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
    m_late.clear();
    // An item destroyed meanwhile took its inert interface with it; the id may since name another.
    for (QAccessible::Id id : std::exchange(m_inert, {})) {
        if (isInert(QAccessible::accessibleInterface(id)))
            QAccessible::deleteAccessibleInterface(id);
    }
}
