#pragma once

#include "ui/kit/QuorTheme.h"

#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

// QML's `QuorTheme`: the instance main() installed (QuorTheme::shared()), owned by C++. Each
// engine that reaches it also gets the "quortheme" image provider for the background photo.
struct QuorThemeSingleton {
    Q_GADGET
    QML_FOREIGN(QuorTheme)
    QML_NAMED_ELEMENT(QuorTheme)
    QML_SINGLETON
public:
    static QuorTheme* create(QQmlEngine* engine, QJSEngine* scriptEngine);
};
