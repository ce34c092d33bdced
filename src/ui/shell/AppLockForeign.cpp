#include "ui/shell/AppLockForeign.h"

#include <QJSEngine>

AppLock* AppLockForeign::create(QQmlEngine*, QJSEngine*)
{
    AppLock* lock = AppLock::shared();
    // The lock outlives every QML engine; QML must never delete it.
    QJSEngine::setObjectOwnership(lock, QJSEngine::CppOwnership);
    return lock;
}
