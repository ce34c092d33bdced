/*
 * Exercises the engine's settings and the state derived from them: stored defaults, the provider
 * list, API keys, the allow list, the routing input, model lists and the change signals of the
 * transcript model. A test that needs an engine builds its own and passes in a provider factory,
 * so it decides which providers exist. Settings go through the preference store and keys through
 * the fake keychain, which is why a second engine sees what the first one stored and why a test
 * can also change or inspect both directly. Connected providers are filled in later through the
 * event loop, so tests that look at them right after start-up have to let it turn.
 */
#include "EngineFixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {
class AgentEngineStateTest : public EngineFixture {
protected:
    // Providers of the given ids on an unreachable base; counts how often the list is built.
    static AgentEngine::ProviderFactory factoryFor(const QStringList& ids, int* builds = nullptr)
    {
        // The ids are captured by value because the engine calls the factory after factoryFor()
        // has returned. The counter is captured as a pointer, so it must outlive the engine that
        // uses it.
        return [ids, builds](const QString&, const QString& customModel) {
            if (builds)
                ++*builds;
            AgentEngine::ProviderList list;
            for (const QString& id : ids) {
                // The custom provider takes its model from the engine's setting. Another id gets a
                // name made from itself, so "openai" offers "openai-model".
                const QString model = id == QLatin1String("custom") ? customModel : id + QStringLiteral("-model");
                list.append(std::make_shared<OpenAICompatibleProvider>(id, id.toUpper(), QStringList{model}, model,
                                                                       QUrl("http://127.0.0.1:9"), false));
            }
            return list;
        };
    }
};
}

TEST_F(AgentEngineStateTest, FreshInstallDefaultsAndSettingsSurviveARestart)
{
    {
        // The inner scope ends this engine before the next one is built, so what the second one
        // reports was read from storage and not left over in memory.
        AgentEngine engine(nullptr, factoryFor({"anthropic"}));
        EXPECT_EQ(engine.activeProviderID(), "anthropic");
        // Empty means that no model was chosen. selectedModel() then supplies the provider's
        // default.
        EXPECT_EQ(engine.activeModelID(), "");
        EXPECT_FALSE(engine.smartRoutingEnabled());
        EXPECT_EQ(engine.routingStrategyRaw(), "balanced");
        EXPECT_EQ(engine.allowListRaw(), "");
        EXPECT_EQ(engine.customBaseURL(), ""); // no address until the user stores one
        EXPECT_EQ(engine.customModel(), "gpt-4o-mini");
        EXPECT_TRUE(engine.toolsEnabled());
        EXPECT_TRUE(engine.currentTimeToolEnabled());
        EXPECT_TRUE(engine.calculatorToolEnabled());
        EXPECT_TRUE(engine.webSearchToolEnabled());
        EXPECT_FALSE(engine.urlReaderToolEnabled());
        EXPECT_EQ(engine.storedSpendCapUSD(), 5.0);
        EXPECT_EQ(engine.state(), AgentState::Idle);
        EXPECT_EQ(engine.statusMessage(), "Ready");
        EXPECT_FALSE(engine.isRunning());

        // The factory offers just "anthropic", yet this id is stored and read back as given. The
        // setter does not check it against the list.
        engine.setActiveProviderID("openai");
        engine.setSmartRoutingEnabled(true);
        engine.setUrlReaderToolEnabled(true);
        engine.setStoredSpendCapUSD(2.5);
    }
    AgentEngine restarted(nullptr, factoryFor({"anthropic"}));
    EXPECT_EQ(restarted.activeProviderID(), "openai");
    EXPECT_TRUE(restarted.smartRoutingEnabled());
    EXPECT_TRUE(restarted.urlReaderToolEnabled());
    EXPECT_EQ(restarted.storedSpendCapUSD(), 2.5);
    // A stored value of the wrong type reads as the default.
    prefs.setValue(AgentEngine::Keys::toolsEnabled, QStringLiteral("no"));
    EXPECT_TRUE(restarted.toolsEnabled());
}

TEST_F(AgentEngineStateTest, ChangingTheCustomEndpointRebuildsTheProviderListOnce)
{
    int builds = 0;
    AgentEngine engine(nullptr, factoryFor({"anthropic", "custom"}, &builds));
    // The first read builds the list and the second gets the cached one, so the count stays at 1.
    // Setting the model marks the list as stale, the next read builds it again, and the read after
    // that leaves the count at 2.
    engine.availableProviders();
    engine.availableProviders();
    EXPECT_EQ(builds, 1);
    engine.setCustomModel("my-model");
    EXPECT_EQ(builds, 1); // rebuilt lazily, at the next read
    // The custom provider is last because the factory keeps the order of its ids. The new name
    // shows that the rebuild passed on the changed setting.
    EXPECT_EQ(engine.availableProviders().last()->defaultModel(), "my-model");
    engine.availableProviders();
    EXPECT_EQ(builds, 2);
}

TEST_F(AgentEngineStateTest, SetProviderAPIKeyStoresRemovesOrLeavesTheKey)
{
    AgentEngine engine(nullptr, factoryFor({"anthropic", "openai"}));
    // A predicate that is never true turns spinUntil() into a plain wait during which the event
    // loop runs.
    TestSupport::spinUntil([] { return false; }, 50); // let the start-up warm-up finish

    EXPECT_TRUE(engine.setProviderAPIKey(QStringLiteral("  sk-test  \n"), "openai"));
    EXPECT_TRUE(engine.connectedProviderIDs().contains("openai"));
    // The key is stored without the blanks and the line break around it, under "llm_key_" followed
    // by the provider's id.
    EXPECT_EQ(keychain.read(Keychain::service(), "llm_key_openai").data, "sk-test");

    // Blank: true, nothing changes, and the connected set is recomputed all the same.
    EXPECT_TRUE(engine.setProviderAPIKey(QStringLiteral("   "), "openai"));
    EXPECT_EQ(keychain.read(Keychain::service(), "llm_key_openai").data, "sk-test");
    EXPECT_TRUE(engine.connectedProviderIDs().contains("openai"));

    // A refused write returns false and changes nothing else.
    keychain.failWrites = true;
    EXPECT_FALSE(engine.setProviderAPIKey(QStringLiteral("sk-other"), "openai"));
    // A removal also counts as a write for the fake keychain, so it is refused in the same way,
    // and the provider stays connected with its old key.
    EXPECT_FALSE(engine.setProviderAPIKey(std::nullopt, "openai"));
    keychain.failWrites = false;
    EXPECT_TRUE(engine.connectedProviderIDs().contains("openai"));
    EXPECT_EQ(keychain.read(Keychain::service(), "llm_key_openai").data, "sk-test");

    EXPECT_TRUE(engine.setProviderAPIKey(std::nullopt, "openai"));
    EXPECT_FALSE(engine.connectedProviderIDs().contains("openai"));
    // The entry itself has to be gone. An entry left with empty data would not report NotFound.
    EXPECT_EQ(keychain.read(Keychain::service(), "llm_key_openai").status, KeychainStore::Status::NotFound);
}

TEST_F(AgentEngineStateTest, StartUpWarmsTheCachesThenFillsTheConnectedProviders)
{
    // The key is in place before the engine exists, so the start-up alone has to find it.
    // setProviderAPIKey() plays no part here.
    keychain.write(Keychain::service(), "llm_key_gemini", "g-key");
    AgentEngine engine(nullptr, factoryFor({"gemini"}));
    // The spy is attached after the constructor and still counts one signal, because the connected
    // set is announced from the event loop and not during construction.
    QSignalSpy spy(&engine, &AgentEngine::connectedProviderIDsChanged);
    ASSERT_TRUE(TestSupport::spinUntil([&] { return engine.connectedProviderIDs().contains("gemini"); }));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(keychain.readCount, 0); // warm-up lists accounts; it reads no key
}

TEST_F(AgentEngineStateTest, AllowListReadingWritingAndTheRoutingInput)
{
    AgentEngine engine(nullptr, factoryFor({"anthropic", "openai", "gemini", "apple-ondevice"}));
    struct Case {
        QString stored;
        QSet<QString> expected;
    };
    // The text is split at commas, spaces and tabs around a piece are trimmed, and empty pieces
    // are dropped. " , ,\t," therefore holds no ids at all, the same as an empty text.
    const QList<Case> cases = {
        {"", {}},
        {" , ,\t,", {}},
        {" openai\t,anthropic", {"openai", "anthropic"}},
        {"openai\n", {"openai\n"}}, // a line break is kept, so it never matches
    };
    for (const Case& c : cases) {
        engine.setAllowListRaw(c.stored);
        EXPECT_EQ(engine.allowList(), c.expected) << qPrintable(c.stored);
    }

    engine.setAllowListRaw("");
    // An empty list allows every provider, so forbidding one means writing out the rest. Four
    // providers without "openai" leave three ids, stored in sorted order.
    engine.setProviderAllowed("openai", false);
    EXPECT_EQ(engine.allowListRaw(), "anthropic,apple-ondevice,gemini");
    engine.setAllowListRaw("openai");
    engine.setProviderAllowed("openai", false);
    EXPECT_EQ(engine.allowListRaw(), ""); // removing the last id allows everything again

    // Routing input: connected = (apple or keyed) and allowed; excluded = not allowed.
    EXPECT_TRUE(engine.setProviderAPIKey(QStringLiteral("k"), "openai"));
    engine.setAllowListRaw("openai,apple-ondevice");
    // A cap of 0 means no cap. It has to reach the policy as a missing maximum, since a maximum of
    // 0 would read as a ban on spending.
    engine.setStoredSpendCapUSD(0);
    const RoutingInput input = engine.makeRoutingInput();
    EXPECT_EQ(input.connectedProviderIDs, (QSet<QString>{"openai", "apple-ondevice"}));
    EXPECT_EQ(input.policy.excludedProviderIDs, (QSet<QString>{"anthropic", "gemini"}));
    EXPECT_FALSE(input.policy.maxEstimatedCostUSD.has_value());
    EXPECT_EQ(input.prompt, "");
    EXPECT_FALSE(input.hasImages);
    // An unknown strategy name can be stored, so the fallback to Balanced happens when the routing
    // input is made.
    engine.setRoutingStrategyRaw("no-such-strategy");
    EXPECT_EQ(engine.makeRoutingInput().policy.mode, SmartRouteMode::Balanced);
}

TEST_F(AgentEngineStateTest, CostEstimateHasAnEightyTokenFloorUpTo323Characters)
{
    // The pairs follow characters / 4, rounded down, but at least 80. 323 / 4 gives 80, 324 / 4
    // gives 81, so 324 is the first length that rises above the floor.
    const QList<QPair<int, qint64>> cases = {{0, 80}, {323, 80}, {324, 81}, {400, 100}, {4000, 1000}};
    for (const auto& [characters, tokens] : cases)
        EXPECT_EQ(AgentEngine::estimatedPromptTokens(characters), tokens) << characters;
}

TEST_F(AgentEngineStateTest, SelectedModelFallsBackToTheProvidersDefault)
{
    AgentEngine engine(nullptr, factoryFor({"anthropic", "openai"}));
    EXPECT_EQ(engine.selectedModel(), "anthropic-model");
    // A model that the active provider does not offer is passed over but not erased. Once the
    // provider changes to "openai" below, the same stored id becomes valid.
    engine.setActiveModelID("openai-model"); // belongs to another provider
    EXPECT_EQ(engine.selectedModel(), "anthropic-model");
    engine.setActiveProviderID("openai");
    EXPECT_EQ(engine.selectedModel(), "openai-model");
    engine.setActiveProviderID("custom"); // not available: the Anthropic defaults
    EXPECT_FALSE(engine.selectedModel().isEmpty());
}

TEST_F(AgentEngineStateTest, RefreshModelsReplacesAnsweringListsAndKeepsFailingOnes)
{
    FakeProviderServer good;
    FakeProviderServer bad;
    ASSERT_TRUE(good.start());
    ASSERT_TRUE(bad.start());
    good.setHandler([](const FakeProviderServer::Request&) {
        return FakeProviderServer::Reply::json(200, R"({"data":[{"id":"zeta-1"},{"id":"alpha-2"}]})");
    });
    bad.setHandler([](const FakeProviderServer::Request&) {
        return FakeProviderServer::Reply::json(500, R"({"error":"down"})");
    });
    // The lambda captures the servers by reference. They are declared before the engine and so
    // destroyed after it, and they are started first so that baseUrl() can be used when the list
    // is built.
    AgentEngine engine(nullptr, [&](const QString&, const QString&) {
        return AgentEngine::ProviderList{
            std::make_shared<OpenAICompatibleProvider>("openai", "OpenAI", QStringList{"gpt"}, "gpt", good.baseUrl(), false),
            std::make_shared<OpenAICompatibleProvider>("deepseek", "DeepSeek", QStringList{"ds"}, "ds", bad.baseUrl(), false),
            std::make_shared<OpenAICompatibleProvider>("groq", "Groq", QStringList{"g"}, "g", good.baseUrl(), false),
        };
    });
    ASSERT_TRUE(engine.setProviderAPIKey(QStringLiteral("k1"), "openai"));
    // No key is stored for "groq", although it points at the server that answers. Its absence from
    // the results therefore means that it was not asked, not that its request failed.
    ASSERT_TRUE(engine.setProviderAPIKey(QStringLiteral("k2"), "deepseek"));

    // std::nullopt refreshes the connected providers together. An id, as further down, refreshes
    // that one alone.
    TestSupport::run(engine.refreshModels(std::nullopt));
    EXPECT_EQ(engine.fetchedModels().value("openai"), (QStringList{"zeta-1", "alpha-2"}));
    EXPECT_FALSE(engine.fetchedModels().contains("deepseek"));
    EXPECT_FALSE(engine.fetchedModels().contains("groq")); // not connected: never asked
    // The fetched list keeps the order of the server's answer, while the list offered to the user
    // joins it with the built-in "gpt" and sorts the result.
    EXPECT_EQ(engine.availableModels(*engine.provider("openai")), (QStringList{"alpha-2", "gpt", "zeta-1"}));

    // A later failure keeps the earlier list.
    good.setHandler([](const FakeProviderServer::Request&) {
        return FakeProviderServer::Reply::json(503, R"({"error":"busy"})");
    });
    TestSupport::run(engine.refreshModels(QStringLiteral("openai")));
    EXPECT_EQ(engine.fetchedModels().value("openai"), (QStringList{"zeta-1", "alpha-2"}));
}

TEST_F(AgentEngineStateTest, TranscriptModelAnnouncesRowLevelChanges)
{
    TranscriptModel model;
    // The tester stays attached for the whole test and checks the model's rules on each signal. In
    // Fatal mode a broken rule ends the program, so it does not show up as an ordinary failed
    // expectation.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ChatMessage user;
    user.text = "hi";
    model.append(user);
    ChatMessage reply;
    reply.role = ChatRole::Assistant;
    model.append(reply);

    // The spies start after the two appends, so they record just the changes that follow.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.setText(1, "streamed");
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>().row(), 1);
    // Argument 2 of dataChanged is the list of roles. Naming the text role alone lets a view
    // redraw the text during streaming and leave the rest of the row.
    EXPECT_EQ(changed.at(0).at(2).value<QList<int>>(), QList<int>{TranscriptModel::TextRole});
    model.setText(1, "streamed"); // unchanged: nothing announced
    EXPECT_EQ(changed.count(), 1);
    reply.text = "streamed";
    reply.feedback = ResponseFeedback::Good;
    // replace() compares the new message with the row. The text is already "streamed", so the
    // feedback is the one difference, and this is signal number 1 after the text change at 0.
    model.replace(1, reply);
    EXPECT_EQ(changed.at(1).at(2).value<QList<int>>(), QList<int>{TranscriptModel::FeedbackRole});
    // The argument is the number of rows to keep, not the number to remove.
    model.truncate(1);
    EXPECT_EQ(model.count(), 1);
    // A reset would make a view drop its selection and scroll position, so shortening the list
    // must be announced as removed rows.
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(model.data(model.index(0), TranscriptModel::TextRole).toString(), "hi");
}

TEST_F(AgentEngineStateTest, ProviderRosterOrderAndTheCustomEntry)
{
    const auto ids = [](const AgentEngine::ProviderList& list) {
        QStringList out;
        for (const auto& p : list)
            out.append(p->id());
        return out;
    };
    // The lists are compared as sequences, so this fixes the order of the roster as well as its
    // contents.
    const QStringList fixed = {"anthropic", "openai",   "deepseek", "grok",      "mistral",   "openrouter",
                               "longcat",   "groq",     "opencode", "qwen-code", "kimi-code", "gemini"};
    // Only a web address makes the custom entry; blanks around one are no reason to refuse it.
    struct Case {
        const char* baseURL;
        const char* endpoint; // the entry's address; null when there is no entry
    };
    const Case cases[] = {
        {"", nullptr},
        {"   ", nullptr},
        {"not a url", nullptr},
        {"file:///etc/passwd", nullptr},
        {"ftp://127.0.0.1/v1", nullptr},
        {"http://", nullptr},
        {"127.0.0.1:8080/v1", nullptr},
        {"  http://127.0.0.1:8080/v1 \n", "http://127.0.0.1:8080/v1"},
        {"HTTPS://example.test/v1", "https://example.test/v1"},
    };
    for (const Case& c : cases) {
        const auto list = AgentEngine::buildProviders(QString::fromUtf8(c.baseURL), "m");
        if (!c.endpoint) {
            EXPECT_EQ(ids(list), fixed) << c.baseURL;
            EXPECT_FALSE(AgentEngine::customEndpointURL(QString::fromUtf8(c.baseURL))) << c.baseURL;
            continue;
        }
        ASSERT_EQ(ids(list), fixed + QStringList{"custom"}) << c.baseURL;
        // The address is asked of the concrete class. The cast gives null for another type, and
        // the assertion after it stops the test before the pointer is used.
        const auto* custom = dynamic_cast<const OpenAICompatibleProvider*>(list.last().get());
        ASSERT_NE(custom, nullptr);
        EXPECT_EQ(custom->baseURL(), QUrl(QString::fromUtf8(c.endpoint))) << c.baseURL;
    }

    // With an address but an empty model name, the entry falls back to the default model, so its
    // list is not left with a blank name.
    const auto withCustom = AgentEngine::buildProviders("http://127.0.0.1:8080/v1", "");
    EXPECT_EQ(ids(withCustom), fixed + QStringList{"custom"});
    const auto& custom = *withCustom.last();
    EXPECT_EQ(custom.displayName(), "Custom");
    EXPECT_EQ(custom.models(), QStringList{"gpt-4o-mini"});
    EXPECT_EQ(custom.defaultModel(), "gpt-4o-mini");

    // Counting from 0, index 11 is the last of the twelve fixed entries. The custom one follows at
    // 12.
    const auto& gemini = *withCustom.at(11);
    EXPECT_EQ(gemini.displayName(), "Gemini (Google)");
    EXPECT_EQ(gemini.models(),
              (QStringList{"gemini-3.5-flash", "gemini-3.1-pro-preview", "gemini-2.5-pro", "gemini-2.5-flash"}));
    EXPECT_EQ(gemini.defaultModel(), "gemini-3.5-flash");
}
