// The picker blocks' and provider setup's Qt Quick tests: the theme without a manager on a light
// desktop, and one engine over an in-memory keyring whose twelve providers list their models from
// a local server. Each lists only its own built-in model "m", so a verification changes no
// model list; "groq" refuses every key.
#include "FakeProviderServer.h"
#include "LoopbackOnly.h"
#include "chat/ProviderCredentials.h"
#include "chat/providers/OpenAICompatibleProvider.h"
#include "engine/AgentEngine.h"
#include "platform/FakeSystemAppearance.h"
#include "platform/KeychainStore.h"
#include "platform/PreferenceStore.h"
#include "ui/kit/QuorTheme.h"
#include "ui/models/ActiveAgentEngine.h"

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>
#include <memory>

// A statically linked QML plugin needs this reference to its class, or the linker may drop it and
// the QML import would fail at run time.
Q_IMPORT_QML_PLUGIN(Quorspan_KitPlugin)
Q_IMPORT_QML_PLUGIN(Quorspan_ModelsPlugin)

class ModelsQuickTestSetup : public QObject {
    Q_OBJECT
public slots:
    // Quick Test finds this slot by name and calls it once the application object exists, before a
    // QML engine is made. The steps build on each other: the appearance is given the preferences
    // and the theme is given the appearance, and the server has to run before its base URL is
    // read.
    void applicationAvailable()
    {
        keepNetworkOnLoopback();
        PreferenceStore::install(&m_preferences);
        m_appearance = std::make_unique<FakeSystemAppearance>(&m_preferences);
        m_appearance->setColorScheme(SystemAppearance::ColorScheme::light);
        m_theme = std::make_unique<QuorTheme>(nullptr, m_appearance.get());
        QuorTheme::install(m_theme.get());
        KeychainStore::install(&m_keychain);
        ProviderCredentials::resetCachesForTesting();
        m_server.start();
        // The first path segment tells the providers apart, since each gets its own base URL
        // below. A request under /groq/ is answered with 401, while /openai/v1 and the other paths
        // get the one-model list.
        m_server.setHandler([](const FakeProviderServer::Request& request) {
            if (request.path.startsWith("/groq/"))
                return FakeProviderServer::Reply::json(401, R"({"error":{"message":"invalid key"}})");
            return FakeProviderServer::Reply::json(200, R"({"data":[{"id":"m"}]})");
        });
        const QString server = m_server.baseUrl().toString();
        // The address is captured as a copied string, so the factory does not depend on a local of
        // this function when the engine calls it. Both arguments are ignored: the same twelve
        // providers come back whatever is asked for.
        m_engine = std::make_unique<AgentEngine>(nullptr, [server](const QString&, const QString&) {
            AgentEngine::ProviderList list;
            for (const char* id : {"anthropic", "openai", "deepseek", "grok", "mistral", "openrouter", "longcat",
                                   "groq", "opencode", "qwen-code", "kimi-code", "gemini"})
                list.append(std::make_shared<OpenAICompatibleProvider>(
                    QString::fromLatin1(id), QString::fromLatin1(id), QStringList{QStringLiteral("m")}, QStringLiteral("m"),
                    QUrl(server + QLatin1Char('/') + QLatin1String(id) + QStringLiteral("/v1")), true));
            return list;
        });
        // The getter reads m_engine at each call, so it yields null after a reset and not a stale
        // pointer.
        ActiveAgentEngine::setSource([this] { return m_engine.get(); });
    }
    void qmlEngineAvailable(QQmlEngine* engine) { engine->addImportPath(QStringLiteral(QUORSPAN_QML_IMPORT_DIR)); }
    void cleanupTestCase()
    {
        // The source is cleared before the engine goes, and the engine goes while the keyring and
        // preferences are still installed. The stores and the theme are members installed by
        // address, so they are uninstalled before this object dies.
        ActiveAgentEngine::setSource({});
        m_engine.reset();
        KeychainStore::install(nullptr);
        QuorTheme::install(nullptr);
        PreferenceStore::install(nullptr);
    }

private:
    // Declaration order matters: members die in reverse, so the theme goes before the appearance
    // it points to, and the appearance before these preferences.
    PreferenceStore m_preferences;
    std::unique_ptr<FakeSystemAppearance> m_appearance;
    std::unique_ptr<QuorTheme> m_theme;
    MemoryKeychainStore m_keychain;
    FakeProviderServer m_server;
    std::unique_ptr<AgentEngine> m_engine;
};

QUICK_TEST_MAIN_WITH_SETUP(models, ModelsQuickTestSetup)

#include "ModelsQuickTest.moc"
