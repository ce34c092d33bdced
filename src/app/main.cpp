#include "app/AppStartup.h"
#include "platform/AppInfo.h"
#include "platform/KeychainStore.h"
#include "platform/PreferenceStore.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <cstring>

Q_IMPORT_QML_PLUGIN(QuorspanPlugin)

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quorspan"));
    QGuiApplication::setApplicationVersion(AppInfo::version());
    QGuiApplication::setDesktopFileName(AppInfo::appId());
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--self-test") == 0)
            return AppStartup::selfTest() == 0 ? 0 : 1;

    JsonPreferenceStore preferences(JsonPreferenceStore::defaultPath());
    PreferenceStore::install(&preferences);

    QQmlApplicationEngine engine;
    AppStartup::configureEngine(engine);
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(AppStartup::mainQmlUrl());
    const int code = app.exec();
    PreferenceStore::install(nullptr);
    return code;
}
