#include "app/AppStartup.h"
#include "engine/AppLock.h"
#include "appearance/ThemeManager.h"
#include "engine/AgentEngine.h"
#include "engine/ConversationStore.h"
#include "platform/AppInfo.h"
#include "platform/PortalSystemAppearance.h"
#include "platform/PreferenceStore.h"
#include "platform/SceneStateStore.h"
#include "platform/TerminationSignals.h"
#include "ui/kit/QuorTheme.h"
#include "ui/composer/SpeechSynthesis.h"
#include "ui/kit/WindowActions.h"
#include "ui/models/ActiveAgentEngine.h"
#include "ui/models/ModelRecentsStore.h"

#include <QGuiApplication>
#include <QIcon>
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
    // The brand mark, as the launcher shows it (the task switcher reads it from the window).
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/qt/qml/Quorspan/Kit/brand/QuorZidodaMark.svg")));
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

    // A logout or a shutdown quits as the window's close does, so the saves still on their way land.
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &app, &QCoreApplication::quit);

    JsonPreferenceStore preferences(JsonPreferenceStore::defaultPath());
    PreferenceStore::install(&preferences);
    // The window's own state (the chat draft); written once more when it goes away at quit.
    JsonSceneStateStore sceneState(JsonSceneStateStore::defaultPath());
    SceneStateStore::install(&sceneState);
    PortalSystemAppearance appearance;
    SystemAppearance::install(&appearance);
    // The recently chosen models, read once and kept for the whole run.
    ModelRecentsStore recents;
    ModelRecentsStore::install(&recents);
    // The one read-aloud service; the reply action bars and the chat screen reach it.
    SpeechSynthesis speech;
    ReadAloudService::install(&speech);
    // The app lock reads its switch from the preferences; the window starts locked in memory.
    AppLock appLock;
    AppLock::install(&appLock);
    int code = 0;
    {
        // The theme manager, the onboarding flag and the routing catalog, in that order; the one
        // engine is built when the window's gated content first needs it.
        std::unique_ptr<RootState> root =
            AppStartup::prepare(preferences, [] { return std::make_unique<AgentEngine>(); });
        // Pages opened on their own reach the same engine, built on their first read.
        ActiveAgentEngine::setSource([raw = root.get()] { return raw->engine(); });
        // The theme in the view tree: the manager's theme for the desktop's appearance settings.
        QuorTheme theme(ThemeManager::shared(), &appearance);
        QuorTheme::install(&theme);

        QQmlApplicationEngine qml;
        AppStartup::configureEngine(qml);
        QObject::connect(&qml, &QQmlApplicationEngine::objectCreationFailed, &app,
                         [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
        // The window the kit's window controls fall back to when no window has focus.
        QObject::connect(&qml, &QQmlApplicationEngine::objectCreated, &app, [](QObject* object, const QUrl&) {
            if (auto* window = qobject_cast<QWindow*>(object))
                WindowActions::setMainWindow(window);
        });
        AppStartup::chooseRendering();
        // Its first frame already shows the stored theme's accent and honours Reduce Motion.
        AppStartup::loadMainWindowWhenSettled(qml, *root, &appearance, openPage);
        code = app.exec();
        WindowActions::setMainWindow(nullptr);
        // Leaving the scope tears down the window, the theme, then the root state with the
        // engine, while the stores it uses are still installed.
        QuorTheme::install(nullptr);
        ActiveAgentEngine::setSource({});
    }
    // The engine's last saves included: every save asked for is on disk before the process ends.
    ConversationStore::flushInstalled();
    ReadAloudService::install(nullptr);
    AppLock::install(nullptr);
    ModelRecentsStore::install(nullptr);
    SystemAppearance::install(nullptr);
    SceneStateStore::install(nullptr);
    PreferenceStore::install(nullptr);
    return code;
}
