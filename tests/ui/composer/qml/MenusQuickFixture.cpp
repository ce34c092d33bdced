// The composer menus' Qt Quick tests get one engine over an in-memory keyring and a recents store
// of their own as the `MenusFixture` singleton; its providers are never called.
#include "chat/LLMProvider.h"
#include "chat/ProviderCredentials.h"
#include "chat/providers/OpenAICompatibleProvider.h"
#include "engine/AgentEngine.h"
#include "platform/KeychainStore.h"
#include "platform/PreferenceStore.h"
#include "ui/models/ModelRecentsStore.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <memory>

namespace {
// The QML tests reach the engine and the recents through this object. `engine` stays the same
// object for the fixture's whole life, hence CONSTANT, while reset() replaces `recents`, which
// therefore needs a notify signal.
class MenusQuickFixture : public QObject {
    Q_OBJECT
    Q_PROPERTY(AgentEngine* engine READ engine CONSTANT)
    Q_PROPERTY(ModelRecentsStore* recents READ recents NOTIFY recentsReplaced)
public:
    MenusQuickFixture()
    {
        // The in-memory store is installed and the credential caches are emptied before the engine
        // is built, so no key cached earlier can show up as a connected provider.
        KeychainStore::install(&m_keychain);
        ProviderCredentials::resetCachesForTesting();
        m_engine = std::make_unique<AgentEngine>(nullptr, [](const QString&, const QString&) {
            // `models` must not be empty, because its first entry is also passed on its own:
            // "claude-sonnet-4-6" for the first provider.
            const auto make = [](const char* id, const char* name, QStringList models, bool images) {
                return std::make_shared<OpenAICompatibleProvider>(QString::fromLatin1(id), QString::fromLatin1(name),
                                                                  models, models.first(),
                                                                  QUrl(QStringLiteral("http://127.0.0.1:9/v1")), images);
            };
            return AgentEngine::ProviderList{
                make("anthropic", "Claude", {"claude-sonnet-4-6", "claude-opus-4-1"}, true),
                make("openai", "OpenAI", {"gpt-4o", "gpt-4o-mini", "o3"}, true),
                make("mistral", "Mistral", {"mistral-large"}, false),
            };
        });
        m_recents = std::make_unique<ModelRecentsStore>(&m_preferences);
    }
    ~MenusQuickFixture() override
    {
        // The engine goes while its key store is still installed. The store is then uninstalled
        // before m_keychain is destroyed, so no dangling pointer stays behind.
        m_engine.reset();
        KeychainStore::install(nullptr);
    }

    AgentEngine* engine() const { return m_engine.get(); }
    ModelRecentsStore* recents() const { return m_recents.get(); }

    // Back to no keys, no recents and the engine's default settings.
    Q_INVOKABLE void reset()
    {
        // values() makes a separate list, so removing keys does not disturb the loop.
        for (const QString& id : m_engine->connectedProviderIDs().values())
            m_engine->removeProviderAPIKey(id);
        // This is the process-wide store, not m_preferences, and every key in it is removed.
        PreferenceStore* settings = PreferenceStore::shared();
        for (const QString& key : settings->keys())
            settings->remove(key);
        for (const QString& key : m_preferences.keys())
            m_preferences.remove(key);
        // Built after m_preferences is emptied, so it starts without old entries. The assignment
        // deletes the previous store; the signal makes bindings fetch the new pointer.
        m_recents = std::make_unique<ModelRecentsStore>(&m_preferences);
        emit recentsReplaced();
    }
    Q_INVOKABLE bool storeKey(const QString& providerID)
    {
        return m_engine->setProviderAPIKey(QStringLiteral("sk-test"), providerID);
    }

signals:
    void recentsReplaced();

private:
    // Both stores are declared before the objects that use them and so are destroyed after them.
    MemoryKeychainStore m_keychain;
    PreferenceStore m_preferences;
    std::unique_ptr<AgentEngine> m_engine;
    std::unique_ptr<ModelRecentsStore> m_recents;
};

void registerMenusFixture()
{
    qmlRegisterSingletonType<MenusQuickFixture>("Quorspan.ComposerMenusTest", 1, 0, "MenusFixture",
                                                [](QQmlEngine*, QJSEngine*) -> QObject* {
                                                    // Runs when a QML engine first needs the singleton;
                                                    // that engine then owns the object.
                                                    return new MenusQuickFixture;
                                                });
}
}

// Runs while the application object is being constructed, so the type is registered before any
// test file is loaded.
Q_COREAPP_STARTUP_FUNCTION(registerMenusFixture)

#include "MenusQuickFixture.moc"
