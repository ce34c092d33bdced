/*
 * Base fixture that lets a test run a real AgentEngine with its own stores, an in-memory keychain
 * and a local fake server. SetUp() installs the stores through their static install() functions, a
 * test then calls makeEngine() and, where a key is needed, connect(), and TearDown() takes
 * everything down in reverse. The engine is not made in SetUp(), so a test can prepare the stores
 * first.
 */
#pragma once

#include "FakeProviderServer.h"
#include "TestSupport.h"

#include "chat/Keychain.h"
#include "chat/ProviderCredentials.h"
#include "chat/ProviderID.h"
#include "chat/providers/OpenAICompatibleProvider.h"
#include "engine/AgentEngine.h"
#include "engine/ConversationStore.h"
#include "engine/ModelMemoryStore.h"
#include "platform/FakeSyncFolder.h"
#include "platform/KeychainStore.h"
#include "platform/NotificationCenter.h"
#include "platform/PreferenceStore.h"
#include "routing/ReliabilityStore.h"
#include "routing/RoutingObservationStore.h"
#include "routing/RoutingPreferenceStore.h"
#include "routing/TTFTMetricsStore.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Every store the engine reaches, fresh for each test and installed as the shared one, plus a
// provider roster of OpenAI-compatible records pointed at a local fake server.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        PreferenceStore::install(&prefs);
        KeychainStore::install(&keychain);
        // These caches are static and outlive a test, so keys read from the previous keychain have
        // to be dropped.
        ProviderCredentials::resetCachesForTesting();
        RoutingPreferenceStore::install(routingPrefs.get());
        conversations = std::make_unique<ConversationStore>(chatsFolder(), &prefs, &sync);
        ConversationStore::install(conversations.get());
        memory = std::make_unique<ModelMemoryStore>(QDir(root.path()).filePath(QStringLiteral("memory.json")));
        ModelMemoryStore::install(memory.get());
        // makeEngine() needs the server's address. If the start fails, the fatal assertion makes
        // GoogleTest skip the test body.
        ASSERT_TRUE(server.start());
    }
    void TearDown() override
    {
        // The engine goes first, while the stores it uses are still installed. After that the
        // shared pointers are cleared, so that none is left pointing into a destroyed fixture.
        engine.reset();
        ModelMemoryStore::install(nullptr);
        ConversationStore::install(nullptr);
        RoutingPreferenceStore::install(nullptr);
        ProviderCredentials::resetCachesForTesting();
        KeychainStore::install(nullptr);
        PreferenceStore::install(nullptr);
    }

    QString chatsFolder() const { return QDir(root.path()).filePath(QStringLiteral("Mirelo_Chats")); }

    // Providers "anthropic" and "openai" (and any extra ids) on the fake server.
    AgentEngine& makeEngine(const QStringList& ids = {QStringLiteral("anthropic"), QStringLiteral("openai")})
    {
        const QUrl base = server.baseUrl();
        // Captured by value, because the engine may ask for the list after this function has
        // returned. The id "openai" gives a provider with the one model "openai-model".
        engine = std::make_unique<AgentEngine>(nullptr, [ids, base](const QString&, const QString&) {
            AgentEngine::ProviderList list;
            for (const QString& id : ids)
                list.append(std::make_shared<OpenAICompatibleProvider>(
                    id, id.toUpper(), QStringList{id + QStringLiteral("-model")}, id + QStringLiteral("-model"), base,
                    true));
            return list;
        });
        // The condition is never true, so this runs the event loop for the full time given.
        TestSupport::spinUntil([] { return false; }, 30); // the start-up warm-up
        // A second call replaces the engine, and references from the first call are then no longer
        // valid.
        return *engine;
    }

    void connect(const QString& id, const QString& key = QStringLiteral("sk-test-key"))
    {
        // Needs makeEngine() first, as `engine` is null until then. A failed assertion leaves only
        // this helper, not the calling test.
        ASSERT_TRUE(engine->setProviderAPIKey(key, id));
    }

    std::optional<SavedConversation> stored(const QUuid& id) { return conversations->conversation(id); }

    // Members are destroyed in reverse order, so the folder is removed last, after the stores that
    // keep files in it.
    QTemporaryDir root{QDir(TestSupport::processRoot()).filePath(QStringLiteral("engine-XXXXXX"))};
    PreferenceStore prefs;
    MemoryKeychainStore keychain;
    FakeSyncFolder sync;
    std::unique_ptr<RoutingPreferenceStore> routingPrefs = std::make_unique<RoutingPreferenceStore>();
    // Declared after `prefs` and `sync` because the store is given pointers to both and must be
    // destroyed before them.
    std::unique_ptr<ConversationStore> conversations;
    std::unique_ptr<ModelMemoryStore> memory;
    FakeProviderServer server;
    std::unique_ptr<AgentEngine> engine;
};
