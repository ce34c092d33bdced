#pragma once

#include "TestSupport.h"

#include "chat/ProviderCredentials.h"
#include "engine/AgentEngine.h"
#include "platform/KeychainStore.h"
#include "platform/PreferenceStore.h"

#include <QList>
#include <QPair>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>

// The application's engine with its own providers over in-memory preferences and keyring;
// every preference write is recorded in order.
class OnboardingFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        PreferenceStore::install(&prefs);
        KeychainStore::install(&keychain);
        ProviderCredentials::resetCachesForTesting();
        QObject::connect(&prefs, &PreferenceStore::changed, &prefs,
                         [this](const QString& key) { writes.append({key, prefs.value(key)}); });
    }
    void TearDown() override
    {
        engine.reset();
        ProviderCredentials::resetCachesForTesting();
        KeychainStore::install(nullptr);
        PreferenceStore::install(nullptr);
    }

    AgentEngine& makeEngine()
    {
        engine = std::make_unique<AgentEngine>();
        TestSupport::spinUntil([] { return false; }, 30); // the start-up warm-up
        return *engine;
    }

    // The recorded writes of the given keys, in order.
    QList<QPair<QString, QVariant>> writesOf(const QStringList& keys) const
    {
        QList<QPair<QString, QVariant>> out;
        for (const auto& write : writes)
            if (keys.contains(write.first))
                out.append(write);
        return out;
    }

    PreferenceStore prefs;
    MemoryKeychainStore keychain;
    std::unique_ptr<AgentEngine> engine;
    QList<QPair<QString, QVariant>> writes;
};
