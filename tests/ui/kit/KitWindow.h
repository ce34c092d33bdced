#pragma once

#include "TestSupport.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <memory>

// A window made from QML text that imports the kit, shown and exposed on the test's platform.
struct KitWindow {
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    QString errors;

    // False (with `errors` set) when the text does not make a window or the window never shows.
    bool show(const QByteArray& qml)
    {
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(engine.get());
        component.setData(qml, QUrl());
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        errors = component.errorString();
        return window && TestSupport::spinUntil([&] { return window->isExposed(); });
    }
    void reset()
    {
        window.reset();
        engine.reset();
    }
};
