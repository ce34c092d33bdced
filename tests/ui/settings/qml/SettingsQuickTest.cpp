// The settings module's Qt Quick tests: the theme without a manager on a desktop whose scheme a
// test switches, one engine over an in-memory keyring whose providers list their models from a
// local server, a conversation store over a temporary folder, an app lock whose password check
// succeeds unless a test scripts a refusal, links caught instead of opened, and the learning stores over in-memory preferences.
// A theme manager and the instructions store live on the temporary folder too.
#include "FakeProviderServer.h"
#include "ManualDebounceTimer.h"
#include "ProportionalFiguresFont.h"
#include "LoopbackOnly.h"
#include "appearance/ThemeBackgroundStore.h"
#include "appearance/ThemeManager.h"
#include "appearance/ThemeStorageService.h"
#include "chat/ProviderCredentials.h"
#include "chat/providers/OpenAICompatibleProvider.h"
#include "engine/AgentEngine.h"
#include "engine/AppLock.h"
#include "engine/ModelMemoryStore.h"
#include "engine/ConversationStore.h"
#include "engine/TokenAccounting.h"
#include "platform/FakeDeviceAuthenticator.h"
#include "platform/FakeSyncFolder.h"
#include "platform/FakeSystemAppearance.h"
#include "platform/KeychainStore.h"
#include "platform/PreferenceStore.h"
#include "routing/ReliabilityStore.h"
#include "routing/RoutingObservationStore.h"
#include "routing/RoutingPreferenceStore.h"
#include "ui/kit/LinkOpener.h"
#include "ui/kit/QuorTheme.h"
#include "ui/models/ActiveAgentEngine.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>
#include <memory>

// The QML modules are linked in as static plugins. Without these lines nothing refers to them, and
// importing them from a test would fail at run time.
Q_IMPORT_QML_PLUGIN(Quorspan_KitPlugin)
Q_IMPORT_QML_PLUGIN(Quorspan_ModelsPlugin)
Q_IMPORT_QML_PLUGIN(Quorspan_OnboardingPlugin)
Q_IMPORT_QML_PLUGIN(Quorspan_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Quorspan_ThemingPlugin)

// What a test may change of the desktop, and the links the pages asked to open.
class SettingsTestHelper : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList openedLinks READ openedLinks NOTIFY openedLinksChanged)
    Q_PROPERTY(AgentEngine* engine READ engine CONSTANT)
public:
    // The three pointers are borrowed from the setup object, which owns what they point to.
    SettingsTestHelper(FakeSystemAppearance* appearance, AgentEngine* engine, FakeDeviceAuthenticator* authenticator)
        : m_appearance(appearance), m_engine(engine), m_authenticator(authenticator)
    {
    }
    // The app lock's next answers: a refusal with what the system said (an error message), or
    // yes when `refuse` is false.
    Q_INVOKABLE void scriptLockAnswer(bool refuse, const QString& said)
    {
        using Outcome = DeviceAuthResult::Outcome;
        // One scripted result, with its second field left empty. The message below depends on
        // `said` alone, so it can accompany a success as well as a refusal.
        m_authenticator->script({{refuse ? Outcome::Failed : Outcome::Success, {}}});
        m_authenticator->scriptMessages(said.isEmpty() ? QList<DeviceAuthMessage>{}
                                                       : QList<DeviceAuthMessage>{{DeviceAuthMessage::Kind::Error, said}});
    }
    QStringList openedLinks() const { return m_links; }
    AgentEngine* engine() const { return m_engine; }
    // The instructions stored for the engine's active provider and selected model.
    Q_INVOKABLE QString instructions() const
    {
        // Provider and model are read at each call, so after a test switches either of them the
        // same call reads another entry.
        return ModelMemoryStore::shared()->memory(m_engine->activeProviderID(), m_engine->selectedModel());
    }
    Q_INVOKABLE void setInstructions(const QString& text)
    {
        // The text comes first here, followed by the same provider and model pair that
        // instructions() reads with.
        ModelMemoryStore::shared()->setMemory(text, m_engine->activeProviderID(), m_engine->selectedModel());
    }
    // Called from C++ by the link handler, not from QML; tests see the result through the
    // openedLinks property.
    void linkOpened(const QUrl& url)
    {
        m_links.append(url.toString());
        // Emitted after the append, so a binding that reads the property again finds the new link.
        emit openedLinksChanged();
    }
    Q_INVOKABLE void setDark(bool dark)
    {
        // The theme in use was built over this same appearance object, so the change reaches the
        // pages through it.
        m_appearance->setColorScheme(dark ? SystemAppearance::ColorScheme::dark : SystemAppearance::ColorScheme::light);
    }
    Q_INVOKABLE void clearLinks()
    {
        // One helper serves the whole run, so links caught by an earlier test stay in the list
        // until this is called.
        m_links.clear();
        emit openedLinksChanged();
    }
    // Counts tokens as a provider's reply does, and announces them as the engine's reset does.
    Q_INVOKABLE void recordTokens(const QString& providerID, qint64 prompt, qint64 completion)
    {
        TokenAccounting::recordTokenUsage(providerID, prompt, completion);
        emit m_engine->tokenStatsChanged();
    }

    // The desktop's font becomes a face whose default figures are proportional (true), or goes
    // back to what it was (false).
    Q_INVOKABLE void setProportionalFigures(bool on)
    {
        // Static, so the face is registered once per process however often a test switches. A
        // negative id means the data was not accepted as a font.
        static const int registered = QFontDatabase::addApplicationFontFromData(proportionalFiguresFont());
        Q_ASSERT(registered >= 0);
        if (!on) {
            QGuiApplication::setFont(m_desktopFont);
            return;
        }
        // Remembered before the switch, for the way back. Calls have to alternate: a second `true`
        // in a row would remember the proportional face as the desktop's font.
        m_desktopFont = QGuiApplication::font();
        QFont font = m_desktopFont;
        // The `::` is needed because the member function of the same name hides the constant. Only
        // the family changes; size and weight stay those of the desktop's font.
        font.setFamilies({::proportionalFiguresFamily});
        QGuiApplication::setFont(font);
    }
    Q_INVOKABLE QString proportionalFiguresFamily() const { return ::proportionalFiguresFamily; }

signals:
    void openedLinksChanged();

private:
    QFont m_desktopFont;
    FakeSystemAppearance* m_appearance;
    AgentEngine* m_engine;
    FakeDeviceAuthenticator* m_authenticator;
    QStringList m_links;
};

// Qt Quick Test finds these slots by name through the meta-object, so renaming one would silently
// stop it from being called. The install() calls hand out plain pointers to objects this class
// owns, which is why the cleanup has to take them back.
class SettingsQuickTestSetup : public QObject {
    Q_OBJECT
public slots:
    // Runs once, after the application object exists and before any QML is loaded. What a
    // constructor takes must already have been built: the appearance before the theme, the storage
    // and backgrounds before the theme manager, the engine before the helper.
    void applicationAvailable()
    {
        // First of all, before the server or the engine can open a connection.
        keepNetworkOnLoopback();
        PreferenceStore::install(&m_preferences);
        m_appearance = std::make_unique<FakeSystemAppearance>(&m_preferences);
        // A known starting scheme, set before the theme is built over it.
        m_appearance->setColorScheme(SystemAppearance::ColorScheme::light);
        m_theme = std::make_unique<QuorTheme>(nullptr, m_appearance.get());
        QuorTheme::install(m_theme.get());
        m_observation = std::make_unique<RoutingObservationStore>();
        RoutingObservationStore::install(m_observation.get());
        m_routingPreferences = std::make_unique<RoutingPreferenceStore>();
        RoutingPreferenceStore::install(m_routingPreferences.get());
        m_reliability = std::make_unique<ReliabilityStore>();
        ReliabilityStore::install(m_reliability.get());
        KeychainStore::install(&m_keychain);
        // After the keyring is installed, so that nothing cached before it stays in use.
        ProviderCredentials::resetCachesForTesting();
        m_store = std::make_unique<ConversationStore>(m_folder.filePath(QStringLiteral("chats")), &m_preferences, &m_sync);
        ConversationStore::install(m_store.get());
        m_themeStorage = std::make_unique<ThemeStorageService>(m_folder.filePath(QStringLiteral("Themes")));
        m_backgrounds = std::make_unique<ThemeBackgroundStore>(m_folder.filePath(QStringLiteral("Themes/Backgrounds")));
        m_themeManager = std::make_unique<ThemeManager>(m_themeStorage.get(), m_backgrounds.get(),
                                                        std::make_unique<ManualDebounceTimer>());
        ThemeManager::install(m_themeManager.get());
        m_memory = std::make_unique<ModelMemoryStore>(m_folder.filePath(QStringLiteral("memory.json")));
        ModelMemoryStore::install(m_memory.get());
        m_lock = std::make_unique<AppLock>(&m_preferences, &m_authenticator);
        AppLock::install(m_lock.get());
        m_server.start();
        // Every request gets the same list with the single model "m", whatever its path; it is
        // also the model the providers below are built with.
        m_server.setHandler([](const FakeProviderServer::Request&) {
            return FakeProviderServer::Reply::json(200, R"({"data":[{"id":"m"}]})");
        });
        // Read after start(). The provider factory captures this string by value, because the
        // engine may call it after this slot has returned.
        const QString server = m_server.baseUrl().toString();
        m_engine = std::make_unique<AgentEngine>(nullptr, [server](const QString&, const QString&) {
            AgentEngine::ProviderList list;
            // Both providers share one server and differ in the path: "openai" gets the server's
            // address followed by /openai/v1.
            for (const char* id : {"anthropic", "openai"})
                list.append(std::make_shared<OpenAICompatibleProvider>(
                    QString::fromLatin1(id), QString::fromLatin1(id), QStringList{QStringLiteral("m")}, QStringLiteral("m"),
                    QUrl(server + QLatin1Char('/') + QLatin1String(id) + QStringLiteral("/v1")), true));
            return list;
        });
        // The lambda looks the engine up at each call instead of storing the pointer.
        ActiveAgentEngine::setSource([this] { return m_engine.get(); });
        m_helper = std::make_unique<SettingsTestHelper>(m_appearance.get(), m_engine.get(), &m_authenticator);
        // Set after the helper is created, since the handler dereferences it. Nothing is opened;
        // the address only goes into the helper's list.
        LinkOpener::setHandler([this](const QUrl& url) {
            m_helper->linkOpened(url);
            return true;
        });
    }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->addImportPath(QStringLiteral(QUORSPAN_QML_IMPORT_DIR));
        // Registering does not pass ownership to QML: the helper has to outlive the engine that
        // uses it.
        qmlRegisterSingletonInstance("Quorspan.SettingsTest", 1, 0, "SettingsTest", m_helper.get());
    }
    void cleanupTestCase()
    {
        // The two callbacks that capture `this` go first, before the objects they reach.
        LinkOpener::setHandler({});
        ActiveAgentEngine::setSource({});
        // The engine is destroyed while the stores are still installed, so anything it looks up on
        // its way out is still there.
        m_engine.reset();
        ModelMemoryStore::install(nullptr);
        ThemeManager::install(nullptr);
        // Taken back before it is destroyed, so that no one can be handed a dangling store. The
        // lock below follows the same order.
        ConversationStore::install(nullptr);
        m_store.reset();
        AppLock::install(nullptr);
        m_lock.reset();
        KeychainStore::install(nullptr);
        ReliabilityStore::install(nullptr);
        RoutingPreferenceStore::install(nullptr);
        RoutingObservationStore::install(nullptr);
        QuorTheme::install(nullptr);
        // Installed first and taken back last, as the other objects may still read preferences
        // until then.
        PreferenceStore::install(nullptr);
    }

private:
    // Members are destroyed in reverse order, so the folder and the preferences outlive the stores
    // built on them.
    QTemporaryDir m_folder;
    PreferenceStore m_preferences;
    std::unique_ptr<FakeSystemAppearance> m_appearance;
    std::unique_ptr<QuorTheme> m_theme;
    std::unique_ptr<RoutingObservationStore> m_observation;
    std::unique_ptr<RoutingPreferenceStore> m_routingPreferences;
    std::unique_ptr<ReliabilityStore> m_reliability;
    MemoryKeychainStore m_keychain;
    FakeSyncFolder m_sync;
    std::unique_ptr<ConversationStore> m_store;
    std::unique_ptr<ThemeStorageService> m_themeStorage;
    std::unique_ptr<ThemeBackgroundStore> m_backgrounds;
    std::unique_ptr<ThemeManager> m_themeManager;
    std::unique_ptr<ModelMemoryStore> m_memory;
    FakeDeviceAuthenticator m_authenticator;
    std::unique_ptr<AppLock> m_lock;
    FakeProviderServer m_server;
    std::unique_ptr<AgentEngine> m_engine;
    std::unique_ptr<SettingsTestHelper> m_helper;
};

// Defines main(), which creates the setup object and runs the QML tests under the name "settings".
QUICK_TEST_MAIN_WITH_SETUP(settings, SettingsQuickTestSetup)

#include "SettingsQuickTest.moc"
