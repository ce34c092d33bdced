/*
 * Gives a test an AgentEngine that runs over stores, haptics and a model server owned by the
 * fixture. SetUp installs the stores and starts the server, makeEngine then builds the engine with
 * providers that point at that server, and TearDown undoes this in the opposite direction. A test
 * calls makeEngine itself, so it can prepare preferences or keys first.
 */
#pragma once

#include "FakeProviderServer.h"
#include "TestSupport.h"

#include "chat/ProviderCredentials.h"
#include "chat/providers/OpenAICompatibleProvider.h"
#include "engine/AgentEngine.h"
#include "platform/Haptics.h"
#include "platform/KeychainStore.h"
#include "platform/PreferenceStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

// An engine over fresh in-memory preferences and keyring whose OpenAI-compatible providers all
// list their models from a local server; the server answers with `modelCount` models, or with
// `modelStatus` when that is not 200. Haptics are recorded.
class ProviderSetupFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        PreferenceStore::install(&prefs);
        KeychainStore::install(&keychain);
        Haptics::install(&haptics);
        ProviderCredentials::resetCachesForTesting();
        ASSERT_TRUE(server.start());
        // The handler captures the fixture and reads modelStatus and modelCount on each request,
        // so a test can change them at any time and the next listing differs. A modelCount of 2
        // yields model-0 and model-1; 0 yields an empty data array.
        server.setHandler([this](const FakeProviderServer::Request&) {
            if (modelStatus != 200)
                return FakeProviderServer::Reply::json(modelStatus, R"({"error":{"message":"bad key"}})");
            QJsonArray data;
            for (int i = 0; i < modelCount; ++i)
                data.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("model-%1").arg(i)}});
            return FakeProviderServer::Reply::json(
                200, QJsonDocument(QJsonObject{{QStringLiteral("data"), data}}).toJson(QJsonDocument::Compact));
        });
    }
    void TearDown() override
    {
        // The engine goes while the stores it was built over are still installed. The installed
        // pointers are cleared afterwards because they refer to members that die with the fixture.
        engine.reset();
        ProviderCredentials::resetCachesForTesting();
        Haptics::install(nullptr);
        KeychainStore::install(nullptr);
        PreferenceStore::install(nullptr);
    }

    // `ids` empty: the application's own provider list.
    AgentEngine& makeEngine(const QStringList& ids = {"openai", "deepseek"})
    {
        AgentEngine::ProviderFactory factory;
        if (!ids.isEmpty()) {
            const QUrl base(server.baseUrl().toString() + QStringLiteral("/v1"));
            // ids and base are captured by value because the factory outlives this block. For
            // "openai" it passes the upper-case text "OPENAI" and the single model "openai-model".
            factory = [ids, base](const QString&, const QString&) {
                AgentEngine::ProviderList list;
                for (const QString& id : ids)
                    list.append(std::make_shared<OpenAICompatibleProvider>(
                        id, id.toUpper(), QStringList{id + QStringLiteral("-model")}, id + QStringLiteral("-model"),
                        base, true));
                return list;
            };
        }
        // A second call destroys the earlier engine, so a reference returned before must not be
        // used any more.
        engine = std::make_unique<AgentEngine>(nullptr, factory);
        // The condition never becomes true, so this waits out the whole limit instead of looking
        // for a sign that the engine has settled.
        TestSupport::spinUntil([] { return false; }, 30); // the start-up warm-up
        return *engine;
    }

    PreferenceStore prefs;
    MemoryKeychainStore keychain;
    RecordingHaptics haptics;
    FakeProviderServer server;
    int modelCount = 12;
    int modelStatus = 200;
    // Declared last and so destroyed first, ahead of the stores and the server above.
    std::unique_ptr<AgentEngine> engine;
};
