#include "app/AppStartup.h"
#include "appearance/ThemeManager.h"
#include "engine/AgentEngine.h"
#include "platform/AppInfo.h"
#include "platform/PortalSystemAppearance.h"
#include "platform/PreferenceStore.h"
#include "routing/CandidateCatalogBuilder.h"
#include "ui/kit/QuorTheme.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <cstring>
#include <memory>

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

    // Start-up: the routing catalog, the theme, then the one engine, owned by the application.
    CandidateCatalogBuilder::bootstrapFromBundledIfNeeded();
    ThemeManager::shared()->bootstrap();
    // The theme in the view tree: the manager's theme for the desktop's appearance settings.
    PortalSystemAppearance appearance;
    SystemAppearance::install(&appearance);
    QuorTheme theme(ThemeManager::shared(), &appearance);
    QuorTheme::install(&theme);
    auto agent = std::make_unique<AgentEngine>();
    agent->setAppActive(QGuiApplication::applicationState() == Qt::ApplicationActive);
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, agent.get(),
                     [raw = agent.get()](Qt::ApplicationState state) { raw->setAppActive(state == Qt::ApplicationActive); });

    QQmlApplicationEngine qml;
    AppStartup::configureEngine(qml);
    QObject::connect(&qml, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    qml.load(AppStartup::mainQmlUrl());
    const int code = app.exec();
    agent.reset(); // before the stores it uses go away
    QuorTheme::install(nullptr);
    SystemAppearance::install(nullptr);
    PreferenceStore::install(nullptr);
    return code;
}
