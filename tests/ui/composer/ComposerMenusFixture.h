/*
 * Builds the composer's menus over a real AgentEngine, with the process-wide preferences, keyring
 * and haptics replaced by the fixture's own objects. SetUp() only installs those; a test must call
 * makeMenus() with its providers before it uses the engine, composer, recents or menus, which are
 * null until then. Calling it again tears the old set down and starts with cleared stores. The
 * menus reach the engine through the composer, so both makeMenus() and TearDown() destroy the
 * menus first and the engine last.
 */
#pragma once

#include "TestSupport.h"

#include "chat/LLMProvider.h"
#include "chat/ProviderCredentials.h"
#include "engine/AgentEngine.h"
#include "platform/Haptics.h"
#include "platform/KeychainStore.h"
#include "platform/PreferenceStore.h"
#include "ui/composer/ChatCommandComposer.h"
#include "ui/composer/ComposerMenus.h"
#include "ui/models/ModelRecentsStore.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

// A provider whose name, models and tool support the test chooses; nothing here sends a request.
class MenuTestProvider final : public LLMProvider {
public:
    // The default model is not checked against the list of models, so a test can choose one that
    // the list lacks.
    MenuTestProvider(QString id, QString name, QStringList models, QString defaultModel, bool tools = true)
        : m_id(std::move(id)), m_name(std::move(name)), m_models(std::move(models)),
          m_default(std::move(defaultModel)), m_tools(tools)
    {
    }
    QString id() const override { return m_id; }
    QString displayName() const override { return m_name; }
    QStringList models() const override { return m_models; }
    QString defaultModel() const override { return m_default; }
    // The model id is ignored: tool support is one answer for the whole provider.
    ModelCapabilities capabilities(const QString&) const override
    {
        ModelCapabilities caps;
        caps.supportsTools = m_tools;
        return caps;
    }
    QCoro::Task<LLMResponse> complete(QList<LLMMessage>, QList<ToolSpec>, QString) override { co_return LLMResponse{}; }
    QCoro::Task<LLMResponse> stream(QList<LLMMessage>, QList<ToolSpec>, QString, ActivityHandler, TextHandler) override
    {
        co_return LLMResponse{};
    }

private:
    QString m_id, m_name;
    QStringList m_models;
    QString m_default;
    bool m_tools;
};

// The menus of a composer over an engine with in-memory preferences, keyring and recents,
// recording haptics.
class ComposerMenusFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        PreferenceStore::install(&prefs);
        KeychainStore::install(&keychain);
        Haptics::install(&haptics);
        // Reset after the stores are swapped, so credentials cached from an earlier store are not
        // carried into this test.
        ProviderCredentials::resetCachesForTesting();
    }
    void TearDown() override
    {
        // The composer and menus were given raw pointers, so the objects go in the reverse order
        // of their making, and the stores are uninstalled only when none of these users is left.
        menus.reset();
        composer.reset();
        engine.reset();
        ProviderCredentials::resetCachesForTesting();
        Haptics::install(nullptr);
        KeychainStore::install(nullptr);
        PreferenceStore::install(nullptr);
    }

    // Starts over (no keys, no settings, no recents, nothing played), so a table's cases stay apart.
    ComposerMenus& makeMenus(AgentEngine::ProviderList providers)
    {
        // Keys are removed through the engine, so this has to run before the engine is destroyed.
        // values() makes a list of its own, so removing keys does not disturb the loop. On the
        // first call there is no engine and nothing to remove.
        if (engine)
            for (const QString& id : engine->connectedProviderIDs().values())
                engine->removeProviderAPIKey(id);
        menus.reset();
        composer.reset();
        engine.reset();
        for (const QString& key : prefs.keys())
            prefs.remove(key);
        ProviderCredentials::resetCachesForTesting();
        recents = std::make_unique<ModelRecentsStore>(&prefs);
        haptics.clear();
        // The function captures a copy of the list and ignores both arguments, so the engine gets
        // the same providers whenever it asks, whatever keys are stored.
        engine = std::make_unique<AgentEngine>(nullptr,
                                               [providers](const QString&, const QString&) { return providers; });
        // The condition is never true, so the wait ends only at its time limit.
        TestSupport::spinUntil([] { return false; }, 30); // the start-up warm-up
        composer = std::make_unique<ChatCommandComposer>();
        composer->setEngine(engine.get());
        composer->setModelRecents(recents.get());
        menus = std::make_unique<ComposerMenus>();
        menus->setComposer(composer.get());
        return *menus;
    }

    // Left-out models become one made from the id: provider("groq", "Groq") offers just
    // "groq-model", which is then its default too. A given default is kept even when the list does
    // not hold it.
    static std::shared_ptr<LLMProvider> provider(const QString& id, const QString& name, QStringList models = {},
                                                 QString defaultModel = {}, bool tools = true)
    {
        if (models.isEmpty())
            models = {id + QStringLiteral("-model")};
        if (defaultModel.isEmpty())
            defaultModel = models.first();
        return std::make_shared<MenuTestProvider>(id, name, models, defaultModel, tools);
    }

    // Needs the engine, so it comes after makeMenus(); a later makeMenus() removes the key again.
    void storeKey(const QString& id) { ASSERT_TRUE(engine->setProviderAPIKey(QStringLiteral("sk-test"), id)); }

    // Declared before the objects that use it, since members are destroyed in reverse order and
    // the recents keep a pointer to these preferences.
    PreferenceStore prefs;
    MemoryKeychainStore keychain;
    RecordingHaptics haptics;
    std::unique_ptr<ModelRecentsStore> recents;
    std::unique_ptr<AgentEngine> engine;
    std::unique_ptr<ChatCommandComposer> composer;
    std::unique_ptr<ComposerMenus> menus;
};
