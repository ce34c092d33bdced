#include "app/AppStartup.h"

#include "appearance/ThemeManager.h"
#include "routing/CandidateCatalogBuilder.h"

#include <QDirIterator>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <cstdio>

namespace AppStartup {
QUrl mainQmlUrl() { return QUrl(QStringLiteral("qrc:/qt/qml/Quorspan/qml/Main.qml")); }

void configureEngine(QQmlApplicationEngine& engine)
{
    // Qt 6.4 does not look in the compiled-module resource root by default.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
}

std::unique_ptr<RootState> prepare(PreferenceStore& preferences, RootState::EngineFactory engineFactory)
{
    ThemeManager::shared()->bootstrap();
    auto root = std::make_unique<RootState>(std::move(engineFactory), &preferences);
    CandidateCatalogBuilder::bootstrapFromBundledIfNeeded();
    return root;
}

void loadMainWindow(QQmlApplicationEngine& engine, RootState& root)
{
    engine.setInitialProperties({{QStringLiteral("rootState"), QVariant::fromValue(&root)}});
    engine.load(mainQmlUrl());
}

int selfTest()
{
    QQmlApplicationEngine engine;
    configureEngine(engine);
    int failures = 0;
    int checked = 0;
    QDirIterator it(QStringLiteral(":/qt/qml"), {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc") + path), QQmlComponent::PreferSynchronous);
        ++checked;
        if (component.isError()) {
            ++failures;
            for (const QQmlError& error : component.errors())
                std::fprintf(stderr, "%s\n", qPrintable(error.toString()));
        }
    }
    std::fprintf(stderr, "self-test: %d QML files, %d failed\n", checked, failures);
    return checked == 0 ? 1 : failures;
}
}
