#pragma once

#include "engine/AppLock.h"

#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

// QML's `AppLock`: the instance main() installed (AppLock::shared()), owned by C++.
struct AppLockForeign {
    Q_GADGET
    QML_FOREIGN(AppLock)
    QML_NAMED_ELEMENT(AppLock)
    QML_SINGLETON
public:
    static AppLock* create(QQmlEngine* engine, QJSEngine* scriptEngine);
};
