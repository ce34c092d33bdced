// The chat screen's Qt Quick tests: a real engine over in-memory settings and keyring, every
// folder below a temporary root, and the window's state in a file the tests can reopen as a
// restart would (the `ChatTest` singleton).
#include "engine/AgentEngine.h"
#include "platform/AppPaths.h"
#include "platform/FakeSystemAppearance.h"
#include "platform/KeychainStore.h"
#include "platform/PreferenceStore.h"
#include "platform/SceneStateStore.h"
#include "ui/kit/QuorTheme.h"

#include <QFile>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>
#include <memory>

Q_IMPORT_QML_PLUGIN(Quorspan_KitPlugin)
Q_IMPORT_QML_PLUGIN(Quorspan_ChatPlugin)

class ChatTest : public QObject {
    Q_OBJECT
public:
    ChatTest(FakeSystemAppearance* appearance, QString statePath) : m_appearance(appearance), m_statePath(std::move(statePath))
    {
        openState();
    }
    // Every test's view is gone by now; the engine and the stores go while the application
    // still exists.
    void shutDown()
    {
        m_engine.reset();
        KeychainStore::install(nullptr);
        m_keychain.reset();
        SceneStateStore::install(nullptr);
        m_state.reset();
    }

    // A fresh engine over an empty keyring: nothing connected.
    Q_INVOKABLE QObject* newEngine()
    {
        m_engine.reset();
        m_keychain = std::make_unique<MemoryKeychainStore>();
        KeychainStore::install(m_keychain.get());
        m_engine = std::make_unique<AgentEngine>();
        // Handed to QML without a parent, it would be QML's to collect.
        QQmlEngine::setObjectOwnership(m_engine.get(), QQmlEngine::CppOwnership);
        return m_engine.get();
    }
    Q_INVOKABLE bool connectProvider(const QString& id)
    {
        return m_engine && m_engine->setProviderAPIKey(QStringLiteral("sk-test-key"), id);
    }
    Q_INVOKABLE void setReduceMotion(bool on) { m_appearance->setReduceMotion(on); }

    // What quitting and starting again does to the window's state: the store writes what it
    // holds and goes away, and a new one reads the file. Call it with no chat view alive.
    Q_INVOKABLE void restart()
    {
        SceneStateStore::install(nullptr);
        m_state.reset();
        openState();
    }
    Q_INVOKABLE bool stateFileExists() const { return QFile::exists(m_statePath); }

private:
    void openState()
    {
        m_state = std::make_unique<JsonSceneStateStore>(m_statePath);
        SceneStateStore::install(m_state.get());
    }

    FakeSystemAppearance* m_appearance;
    QString m_statePath;
    std::unique_ptr<JsonSceneStateStore> m_state;
    std::unique_ptr<MemoryKeychainStore> m_keychain;
    std::unique_ptr<AgentEngine> m_engine;
};

class ChatQuickTestSetup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        AppPaths::setTestRoot(m_root.path());
        PreferenceStore::install(&m_preferences);
        m_appearance = std::make_unique<FakeSystemAppearance>(&m_preferences);
        m_appearance->setColorScheme(SystemAppearance::ColorScheme::light);
        m_theme = std::make_unique<QuorTheme>(nullptr, m_appearance.get());
        QuorTheme::install(m_theme.get());
        m_helper = std::make_unique<ChatTest>(m_appearance.get(), JsonSceneStateStore::defaultPath());
    }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->addImportPath(QStringLiteral(QUORSPAN_QML_IMPORT_DIR));
        qmlRegisterSingletonInstance("Quorspan.ChatTest", 1, 0, "ChatTest", m_helper.get());
    }
    void cleanupTestCase()
    {
        m_helper->shutDown();
        QuorTheme::install(nullptr);
        PreferenceStore::install(nullptr);
        AppPaths::setTestRoot(QString());
    }

private:
    QTemporaryDir m_root;
    PreferenceStore m_preferences;
    std::unique_ptr<FakeSystemAppearance> m_appearance;
    std::unique_ptr<QuorTheme> m_theme;
    std::unique_ptr<ChatTest> m_helper;
};

QUICK_TEST_MAIN_WITH_SETUP(chat, ChatQuickTestSetup)

#include "ChatQuickTest.moc"
