#pragma once

#include "TestSupport.h"

#include "chat/ProviderCredentials.h"
#include "chat/providers/OpenAICompatibleProvider.h"
#include "engine/AgentEngine.h"
#include "platform/KeychainStore.h"
#include "platform/PreferenceStore.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

// An engine over in-memory preferences and keyring whose provider list is the given ids, each an
// OpenAI-compatible record that is never called (nothing here sends a request).
class ModelsEngineFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        PreferenceStore::install(&prefs);
        KeychainStore::install(&keychain);
        ProviderCredentials::resetCachesForTesting();
    }
    void TearDown() override
    {
        engine.reset();
        ProviderCredentials::resetCachesForTesting();
        KeychainStore::install(nullptr);
        PreferenceStore::install(nullptr);
    }

    AgentEngine& makeEngine(const QStringList& ids)
    {
        engine = std::make_unique<AgentEngine>(nullptr, [ids](const QString&, const QString&) {
            AgentEngine::ProviderList list;
            for (const QString& id : ids)
                list.append(std::make_shared<OpenAICompatibleProvider>(
                    id, id.toUpper(), QStringList{id + QStringLiteral("-model")}, id + QStringLiteral("-model"),
                    QUrl(QStringLiteral("http://127.0.0.1:9/v1")), true));
            return list;
        });
        TestSupport::spinUntil([] { return false; }, 30); // the start-up warm-up
        return *engine;
    }

    void storeKey(const QString& id) { ASSERT_TRUE(engine->setProviderAPIKey(QStringLiteral("sk-test"), id)); }

    PreferenceStore prefs;
    MemoryKeychainStore keychain;
    std::unique_ptr<AgentEngine> engine;
};
