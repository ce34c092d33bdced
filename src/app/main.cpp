#include "app/AppStartup.h"
#include "appearance/ThemeManager.h"
#include "engine/AgentEngine.h"
#include "platform/AppInfo.h"
#include "platform/PortalSystemAppearance.h"
#include "platform/PreferenceStore.h"
#include "routing/CandidateCatalogBuilder.h"
#include "ui/kit/QuorTheme.h"
#include "ui/kit/WindowActions.h"
#include "ui/models/ActiveAgentEngine.h"
#include "ui/models/ModelRecentsStore.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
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

    QUrl openPage;
    if (const AppStartup::OpenRequest open = AppStartup::openRequest(QCoreApplication::arguments()); open.requested) {
        const std::optional<QUrl> url = AppStartup::openablePageUrl(open.name);
        if (!url) {
            std::fprintf(stderr, "quorspan: no page named \"%s\" to open\n", qPrintable(open.name));
            return 2;
        }
        openPage = *url;
    }

    JsonPreferenceStore preferences(JsonPreferenceStore::defaultPath());
    PreferenceStore::install(&preferences);

    // Start-up: the routing catalog, the theme, the recent models, then the one engine, owned by
    // the application.
    CandidateCatalogBuilder::bootstrapFromBundledIfNeeded();
    ThemeManager::shared()->bootstrap();
    // The theme in the view tree: the manager's theme for the desktop's appearance settings.
    PortalSystemAppearance appearance;
    SystemAppearance::install(&appearance);
    QuorTheme theme(ThemeManager::shared(), &appearance);
    QuorTheme::install(&theme);
    ModelRecentsStore recents;
    ModelRecentsStore::install(&recents);
    auto agent = std::make_unique<AgentEngine>();
    agent->setAppActive(QGuiApplication::applicationState() == Qt::ApplicationActive);
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, agent.get(),
                     [raw = agent.get()](Qt::ApplicationState state) { raw->setAppActive(state == Qt::ApplicationActive); });
    ActiveAgentEngine::install(agent.get());

    QQmlApplicationEngine qml;
    AppStartup::configureEngine(qml);
    QObject::connect(&qml, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    AppStartup::loadMainWindow(qml, openPage);
    // The window the kit's window controls fall back to when no window has focus.
    if (!qml.rootObjects().isEmpty())
        WindowActions::setMainWindow(qobject_cast<QWindow*>(qml.rootObjects().constFirst()));
    const int code = app.exec();
    ActiveAgentEngine::install(nullptr);
    agent.reset(); // before the stores it uses go away
    ModelRecentsStore::install(nullptr);
    QuorTheme::install(nullptr);
    SystemAppearance::install(nullptr);
    PreferenceStore::install(nullptr);
    return code;
}
