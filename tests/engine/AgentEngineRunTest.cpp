// Requests run end to end through the engine against a local provider server: sending and its
// checks, routed and manual runs with tools, the first-token watchdog and live reroute,
// cancellation, the round limit, the spend cap and the transcript throttle.
#include "FakeProviderServer.h"
#include "LoopbackOnly.h"
#include "ScriptedChatReplies.h"
#include "TestSupport.h"

#include "chat/ChatRole.h"
#include "chat/Keychain.h"
#include "chat/LLMError.h"
#include "chat/ModelDisplayName.h"
#include "chat/ProviderCredentials.h"
#include "chat/ProviderID.h"
#include "chat/providers/OpenAICompatibleProvider.h"
#include "chat/providers/WireClient.h"
#include "engine/AgentEngine.h"
#include "engine/BuiltInTools.h"
#include "engine/ConversationStore.h"
#include "engine/ModelMemoryStore.h"
#include "engine/TokenAccounting.h"
#include "platform/Clock.h"
#include "platform/FakeSyncFolder.h"
#include "platform/KeychainStore.h"
#include "platform/MemoryNotificationCenter.h"
#include "platform/PreferenceStore.h"
#include "routing/ReliabilityStore.h"
#include "routing/RoutingObservationStore.h"
#include "routing/RoutingPreferenceStore.h"
#include "routing/TTFTMetricsStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QThreadPool>
#include <gtest/gtest.h>
#include <memory>

namespace {
using Reply = FakeProviderServer::Reply;
using ScriptedChat::done;
using ScriptedChat::event;
using ScriptedChat::stallReply;
using ScriptedChat::textEvent;
using ScriptedChat::textReply;

QByteArray toolCallsEvent(const QList<LLMToolCall>& calls)
{
    QJsonArray elements;
    for (int i = 0; i < calls.size(); ++i)
        elements.append(QJsonObject{{"index", i},
                                    {"id", calls[i].id},
                                    {"type", "function"},
                                    {"function", QJsonObject{{"name", calls[i].name}, {"arguments", calls[i].argumentsJSON}}}});
    return event({{"choices", QJsonArray{QJsonObject{{"delta", QJsonObject{{"tool_calls", elements}}}}}}});
}

QByteArray usageEvent(qint64 prompt, qint64 completion)
{
    return event({{"choices", QJsonArray()},
                  {"usage", QJsonObject{{"prompt_tokens", prompt}, {"completion_tokens", completion}}}});
}

LLMMessage message(const QString& role, std::optional<QString> content)
{
    LLMMessage m;
    m.role = role;
    m.content = std::move(content);
    return m;
}

LLMMessage toolMessage(const LLMToolCall& call, const QString& json)
{
    LLMMessage m = message(QStringLiteral("tool"), json);
    m.toolCallID = call.id;
    m.name = call.name;
    return m;
}

QJsonArray encoded(const QList<LLMMessage>& messages)
{
    QJsonArray array;
    for (const LLMMessage& m : messages)
        array.append(OpenAICompatibleProvider::encode(m));
    return array;
}

QString friendlyTimeout(const QString& providerID)
{
    return QStringLiteral("No response began within %1s for %2")
        .arg(providerID == QLatin1String("deepseek") ? 8 : 10)
        .arg(providerID);
}
}

// A provider server standing in for two OpenAI-compatible providers, the stores the engine
// touches installed fresh, and an engine whose provider list points at the server.
class AgentEngineRunTest : public ::testing::Test {
protected:
    // The catalog's model for each provider, so a routed run asks for a model the record lists.
    static inline const QHash<QString, QString> models = {
        {QStringLiteral("openai"), QStringLiteral("gpt-5.4")},
        {QStringLiteral("deepseek"), QStringLiteral("deepseek-v4-flash")},
    };

    void SetUp() override
    {
        PreferenceStore::install(&preferences);
        KeychainStore::install(&keychain);
        NotificationCenter::install(&notifications);
        ProviderCredentials::resetCachesForTesting();
        ttft = std::make_unique<TTFTMetricsStore>();
        TTFTMetricsStore::install(ttft.get());
        observations = std::make_unique<RoutingObservationStore>();
        RoutingObservationStore::install(observations.get());
        reliability = std::make_unique<ReliabilityStore>();
        ReliabilityStore::install(reliability.get());
        routingPreferences = std::make_unique<RoutingPreferenceStore>();
        RoutingPreferenceStore::install(routingPreferences.get());
        conversations = std::make_unique<ConversationStore>(QDir(root.path()).filePath(QStringLiteral("chats")),
                                                            &preferences, &sync);
        ConversationStore::install(conversations.get());
        memory = std::make_unique<ModelMemoryStore>(QDir(root.path()).filePath(QStringLiteral("memory.json")));
        ModelMemoryStore::install(memory.get());

        ASSERT_TRUE(server.start());
        server.setHandler(ScriptedChat::handler(script));
    }

    void TearDown() override
    {
        engine.reset();
        WireClient::setTimeoutsForTesting(std::chrono::milliseconds(0), std::chrono::milliseconds(0));
        QThreadPool::globalInstance()->waitForDone();
        Clock::install(nullptr);
        ModelMemoryStore::install(nullptr);
        ConversationStore::install(nullptr);
        RoutingPreferenceStore::install(nullptr);
        ReliabilityStore::install(nullptr);
        RoutingObservationStore::install(nullptr);
        TTFTMetricsStore::install(nullptr);
        NotificationCenter::install(nullptr);
        KeychainStore::install(nullptr);
        PreferenceStore::install(nullptr);
        ProviderCredentials::resetCachesForTesting();
    }

    // Keys for `connected`, then the engine, once it knows which providers are connected.
    void startEngine(const QStringList& connected, bool routed, const QString& activeProvider = QStringLiteral("openai"))
    {
        for (const QString& id : connected)
            ASSERT_TRUE(Keychain::set(QStringLiteral("sk-test-%1").arg(id), ProviderID::keyName(id)));
        preferences.setValue(AgentEngine::Keys::smartRoutingEnabled, routed);
        preferences.setValue(AgentEngine::Keys::activeProviderID, activeProvider);
        const QUrl base = server.baseUrl();
        engine = std::make_unique<AgentEngine>(nullptr, [base](const QString&, const QString&) {
            AgentEngine::ProviderList list;
            for (const QString& id : {QStringLiteral("openai"), QStringLiteral("deepseek")})
                list.append(std::make_shared<OpenAICompatibleProvider>(id, id.toUpper(), QStringList{models.value(id)},
                                                                       models.value(id), base, false));
            return list;
        });
        const QSet<QString> expected(connected.begin(), connected.end());
        QThreadPool::globalInstance()->waitForDone();
        ASSERT_TRUE(TestSupport::spinUntil([&] { return engine->connectedProviderIDs() == expected; }));
    }

    void installManualClock() { Clock::install(&clock); }

    // Gives keys to exactly `ids` of the two providers.
    void connectOnly(const QStringList& ids)
    {
        for (const QString& id : models.keys()) {
            if (ids.contains(id))
                ASSERT_TRUE(engine->setProviderAPIKeyText(QStringLiteral("sk-test-%1").arg(id), id));
            else
                ASSERT_TRUE(engine->removeProviderAPIKey(id));
        }
        ASSERT_EQ(engine->connectedProviderIDs(), QSet<QString>(ids.begin(), ids.end()));
    }

    // A new conversation and a clean server record for the next case of a table.
    void nextCase(const QStringList& connected, bool routed)
    {
        engine->newChat();
        script.clear();
        server.clearRequests();
        engine->setSmartRoutingEnabled(routed);
        connectOnly(connected);
    }

    bool waitForEnd(int timeoutMs = 10000)
    {
        return TestSupport::spinUntil([&] { return !engine->isRunning() && !engine->hasRunTask(); }, timeoutMs);
    }

    QList<QJsonObject> streamedRequests() const
    {
        QList<QJsonObject> bodies;
        for (const FakeProviderServer::Request& request : server.requests()) {
            const QJsonObject body = QJsonDocument::fromJson(request.body).object();
            if (body.value(QLatin1String("stream")).toBool())
                bodies.append(body);
        }
        return bodies;
    }

    const ChatMessage& reply() const { return engine->transcript().last(); }

    // Requests still open on the shared network manager.
    static int liveRequests()
    {
        int live = 0;
        for (const QNetworkReply* request : WireClient::network().findChildren<QNetworkReply*>())
            live += request->isFinished() ? 0 : 1;
        return live;
    }

    QTemporaryDir root{QDir(TestSupport::processRoot()).filePath(QStringLiteral("run-XXXXXX"))};
    PreferenceStore preferences;
    MemoryKeychainStore keychain;
    MemoryNotificationCenter notifications;
    FakeSyncFolder sync;
    ManualClock clock;
    std::unique_ptr<TTFTMetricsStore> ttft;
    std::unique_ptr<RoutingObservationStore> observations;
    std::unique_ptr<ReliabilityStore> reliability;
    std::unique_ptr<RoutingPreferenceStore> routingPreferences;
    std::unique_ptr<ConversationStore> conversations;
    std::unique_ptr<ModelMemoryStore> memory;
    FakeProviderServer server;
    QList<Reply> script; // replies to the streamed calls, in order
    std::unique_ptr<AgentEngine> engine;
};

// ---------------------------------------------------------------------------------------------
// Sending

TEST_F(AgentEngineRunTest, AttachmentChecksRefuseInOrderAndAcceptTheLimits)
{
    startEngine({QStringLiteral("openai")}, false);
    const auto file = [](const QString& name, const QString& mime, qint64 bytes) {
        return Attachment{QUuid::createUuid(), name, mime, QByteArray(bytes, '\xff')};
    };
    const qint64 mb = 1024 * 1024;
    struct Case {
        const char* name;
        QList<Attachment> attachments;
        QString error; // empty: accepted
    };
    const QList<Case> cases = {
        {"nine files fail before any size check",
         QList<Attachment>(8, file("a.bin", "application/octet-stream", 1)) << file("huge.bin", "application/octet-stream", 13 * mb),
         "Too many attachments (max 8)."},
        {"total one byte over 32 MB",
         {file("a.bin", "application/octet-stream", 12 * mb), file("b.bin", "application/octet-stream", 12 * mb),
          file("c.bin", "application/octet-stream", 8 * mb + 1)},
         "Attachments are too large in total (max 32 MB)."},
        {"one file one byte over 12 MB",
         {file("ok.bin", "application/octet-stream", 10), file("big.bin", "application/octet-stream", 12 * mb + 1)},
         "Attachment 'big.bin' is too large (max 12 MB)."},
        {"blocked extension wins over a text type", {file("tool.sh", "text/plain", 4)}, "Attachment type not allowed: tool.sh"},
        {"unknown type without extension", {file("data", "application/x-unknown", 4)}, "Attachment type not allowed: data"},
        {"eight files", QList<Attachment>(8, file("a.bin", "application/octet-stream", 1)), ""},
        {"exactly 12 MB and exactly 32 MB in total",
         {file("a.bin", "application/octet-stream", 12 * mb), file("b.bin", "application/octet-stream", 12 * mb),
          file("c.bin", "application/octet-stream", 8 * mb)},
         ""},
        {"upper-case extension of an allowed type", {file("report.PDF", "application/pdf", 4)}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine->newChat();
        const int generation = engine->runGeneration();
        EXPECT_EQ(engine->send(QStringLiteral("Look at these"), c.attachments), c.error.isEmpty());
        if (!c.error.isEmpty()) {
            EXPECT_EQ(engine->lastError(), c.error);
            EXPECT_TRUE(engine->transcript().isEmpty());
            EXPECT_EQ(engine->runGeneration(), generation);
            EXPECT_EQ(engine->state(), AgentState::Idle);
            continue;
        }
        EXPECT_EQ(engine->lastError(), std::nullopt);
        ASSERT_EQ(engine->transcript().size(), 1);
        EXPECT_EQ(engine->transcript().first().attachments, c.attachments);
        EXPECT_EQ(engine->runGeneration(), generation + 1);
        EXPECT_EQ(engine->state(), AgentState::Preparing);
        ASSERT_TRUE(waitForEnd());
    }
}

TEST_F(AgentEngineRunTest, RequestsBecomeTranscriptAndHistoryEntries)
{
    startEngine({QStringLiteral("openai")}, false);
    QString longText;
    for (int i = 0; i < 40000; ++i)
        longText += QChar(u'a' + i % 26);
    const Attachment notes{QUuid::createUuid(), QStringLiteral("notes.txt"), QStringLiteral("text/plain"), longText.toUtf8()};
    const Attachment blob{QUuid::createUuid(), QStringLiteral("blob.bin"), QStringLiteral("application/octet-stream"),
                          QByteArray("\xff\xfe\x00\x01", 4)};
    const Attachment image{QUuid::createUuid(), QStringLiteral("pic.png"), QStringLiteral("image/png"), QByteArray("PNGDATA")};

    engine->send(QStringLiteral("  Summarise the notes please \n"), {notes, blob});
    ASSERT_EQ(engine->transcript().size(), 1);
    EXPECT_EQ(engine->transcript().first().text, QStringLiteral("Summarise the notes please"));
    EXPECT_EQ(engine->transcript().first().role, ChatRole::User);
    EXPECT_EQ(engine->history().last().content,
              QStringLiteral("Summarise the notes please\n\n--- Attached file: notes.txt ---\n") + longText.left(32000)
                  + QStringLiteral("\n---\n\n[Binary attachment blob.bin (4 bytes) \u2014 not inlined]"));
    EXPECT_EQ(engine->history().last().images, std::nullopt);
    EXPECT_EQ(engine->conversationTitle(), QStringLiteral("Summarise the notes please"));
    ASSERT_TRUE(waitForEnd());

    // A second request keeps the title (the first words', or the model's once its title has
    // arrived); only spaces change nothing at all.
    const QString title = engine->conversationTitle();
    EXPECT_FALSE(engine->send(QStringLiteral(" \n ")));
    EXPECT_EQ(engine->transcript().size(), 2);
    engine->send(QString(), {image});
    EXPECT_EQ(engine->transcript()[2].text, QString());
    EXPECT_EQ(engine->history().last().content, QStringLiteral("(attachment)"));
    EXPECT_EQ(engine->history().last().images,
              (QList<LLMImage>{{QStringLiteral("image/png"), QString::fromLatin1(QByteArray("PNGDATA").toBase64())}}));
    EXPECT_EQ(engine->conversationTitle(), title);
    ASSERT_TRUE(waitForEnd());

    engine->newChat();
    engine->send(QString(), {image});
    EXPECT_EQ(engine->conversationTitle(), QStringLiteral("New Conversation"));
    ASSERT_TRUE(waitForEnd());
}

TEST_F(AgentEngineRunTest, ProviderWithoutKeyFailsBeforeAnyRequest)
{
    startEngine({QStringLiteral("openai")}, false, QStringLiteral("deepseek"));
    engine->send(QStringLiteral("Hello"));
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(engine->state(), AgentState::Failed);
    EXPECT_EQ(engine->lastError(), QStringLiteral("No API key for DEEPSEEK. Connect a provider to continue \u2014 "
                                                  "Quorspan won\u2019t send without credentials."));
    EXPECT_EQ(engine->transcript().size(), 1); // no assistant message
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(AgentEngineRunTest, ACustomEndpointWithoutAWebAddressIsNotConnectedAndASendNamesTheAddress)
{
    preferences.setValue(AgentEngine::Keys::customBaseURL, QStringLiteral("file:///etc/passwd"));
    startEngine({}, false, QStringLiteral("custom"));
    ASSERT_TRUE(engine->setProviderAPIKeyText(QStringLiteral("sk-custom"), QStringLiteral("custom")));
    EXPECT_FALSE(engine->connectedProviderIDs().contains(QStringLiteral("custom")));
    EXPECT_EQ(engine->customBaseURL(), QStringLiteral("file:///etc/passwd")); // kept as typed

    engine->send(QStringLiteral("Hello"));
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(engine->state(), AgentState::Failed);
    EXPECT_EQ(engine->lastError(), QStringLiteral("The custom endpoint\u2019s base URL \u201Cfile:///etc/passwd\u201D is "
                                                  "not an http:// or https:// address, so nothing was sent. Correct it "
                                                  "in Providers & API Keys."));
    EXPECT_EQ(server.requestCount(), 0);

    // A web address, blanks and all, connects it at once; a bad one disconnects it again.
    engine->setCustomBaseURL(QStringLiteral("  ") + server.baseUrl().toString() + QStringLiteral(" "));
    EXPECT_TRUE(engine->connectedProviderIDs().contains(QStringLiteral("custom")));
    EXPECT_EQ(engine->customBaseURLProblem(), QString());
    engine->setCustomBaseURL(QStringLiteral("ftp://127.0.0.1/v1"));
    EXPECT_FALSE(engine->connectedProviderIDs().contains(QStringLiteral("custom")));
    EXPECT_FALSE(engine->customBaseURLProblem().isEmpty());
}

// A key stored for the custom endpoint with no base URL stored (settings reset, a new home on the
// same keyring) goes nowhere: the endpoint is not connected and a send says why. Every request
// to a host other than this machine is routed through the local server as a proxy, so one to
// any public default address would be seen there; only the stored address is ever reached.
TEST_F(AgentEngineRunTest, ACustomKeyWithoutAStoredBaseURLIsNeverSent)
{
    struct ProxyThroughServer {
        explicit ProxyThroughServer(quint16 port)
        {
            QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), port));
        }
        ~ProxyThroughServer() { keepNetworkOnLoopback(); }
    } proxy(server.port());
    // A tunnel asked of the proxy is refused at once: it is recorded, and nothing waits on it.
    server.setHandler([scripted = ScriptedChat::handler(script)](const FakeProviderServer::Request& request) {
        if (request.method == "CONNECT") {
            Reply refused = Reply::json(403, "{}");
            refused.chunked = false;
            return refused;
        }
        return scripted(request);
    });
    ASSERT_TRUE(Keychain::set(QStringLiteral("sk-private-endpoint"), ProviderID::keyName(QStringLiteral("custom"))));
    preferences.setValue(AgentEngine::Keys::smartRoutingEnabled, false);
    preferences.setValue(AgentEngine::Keys::activeProviderID, QStringLiteral("custom"));
    engine = std::make_unique<AgentEngine>(); // the real provider roster
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents(); // the start-up warm-up's answer
    EXPECT_EQ(engine->customBaseURL(), QString());
    EXPECT_FALSE(engine->connectedProviderIDs().contains(QStringLiteral("custom")));
    EXPECT_EQ(engine->provider(QStringLiteral("custom")), nullptr);

    engine->send(QStringLiteral("Hello"));
    ASSERT_TRUE(waitForEnd());
    TestSupport::run(engine->refreshModels(std::nullopt)); // nor a model list
    EXPECT_EQ(engine->state(), AgentState::Failed);
    EXPECT_EQ(engine->lastError(), QStringLiteral("The custom endpoint has no base URL, so nothing was sent. "
                                                  "Enter one in Providers & API Keys."));
    EXPECT_EQ(server.requestCount(), 0) << server.requests().value(0).method.toStdString() << ' '
                                        << server.requests().value(0).path.toStdString();

    // The address the user stores is the only one the key goes to.
    engine->newChat();
    engine->setCustomBaseURL(server.baseUrl().toString());
    EXPECT_TRUE(engine->connectedProviderIDs().contains(QStringLiteral("custom")));
    script = {textReply(QStringLiteral("Hi from the private endpoint."))};
    engine->send(QStringLiteral("Hello"));
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(reply().text, QStringLiteral("Hi from the private endpoint."));
    ASSERT_FALSE(streamedRequests().isEmpty());
    for (const FakeProviderServer::Request& request : server.requests())
        EXPECT_EQ(request.header("Authorization"), QByteArray("Bearer sk-private-endpoint")) << request.path.toStdString();
}

// ---------------------------------------------------------------------------------------------
// Rounds and tools

TEST_F(AgentEngineRunTest, RoutedRunWithTwoToolCallsThenText)
{
    installManualClock();
    startEngine({QStringLiteral("openai")}, true);
    const LLMToolCall timeCall{QStringLiteral("call_time"), QStringLiteral("get_current_time"),
                               QStringLiteral(R"({"timezone":"UTC"})"), std::nullopt};
    const LLMToolCall calcCall{QStringLiteral("call_calc"), QStringLiteral("calculate"),
                               QStringLiteral(R"({"expression":"6*7"})"), std::nullopt};
    const QString answer = QStringLiteral("It is 22:13 UTC, and 6*7 is 42.");
    script = {Reply::sse(toolCallsEvent({timeCall, calcCall}) + usageEvent(1000, 200) + done),
              Reply::sse(textEvent(QStringLiteral("It is 22:13 UTC, ")) + textEvent(QStringLiteral("and 6*7 is 42."))
                         + usageEvent(3000, 400) + done)};

    QList<AgentState> states;
    QObject::connect(engine.get(), &AgentEngine::stateChanged, engine.get(), [&] { states.append(engine->state()); });
    const QString prompt = QStringLiteral("What time is it in UTC, and what is 6*7?");
    engine->send(prompt);
    ASSERT_TRUE(waitForEnd());
    // A tool-call piece of the stream turns "Working" back into "Thinking"; the open stream
    // does not change the state it already has.
    using S = AgentState;
    EXPECT_EQ(states, (QList<S>{S::Preparing, S::RequestingModel, S::ReceivingModel, S::RequestingModel,
                                S::ExecutingTool, S::RequestingModel, S::ReceivingModel, S::Completed}));

    ASSERT_TRUE(engine->lastRoutingDecision().has_value());
    EXPECT_EQ(engine->lastRoutingDecision()->providerID, QStringLiteral("openai"));
    EXPECT_EQ(engine->state(), AgentState::Completed);
    EXPECT_EQ(engine->lastError(), std::nullopt);

    const ToolResult timeResult = BuiltInTools::toolGetCurrentTime({{"timezone", "UTC"}});
    ASSERT_EQ(engine->transcript().size(), 2);
    EXPECT_EQ(engine->transcript().first().text, prompt);
    EXPECT_EQ(reply().role, ChatRole::Assistant);
    EXPECT_EQ(reply().text, answer);
    ASSERT_EQ(reply().toolEvents.size(), 2);
    EXPECT_EQ(reply().toolEvents[0].name, QStringLiteral("get_current_time"));
    EXPECT_EQ(reply().toolEvents[0].summary, timeResult.summary);
    EXPECT_EQ(reply().toolEvents[0].status, ToolEvent::Status::Success);
    EXPECT_EQ(reply().toolEvents[1].name, QStringLiteral("calculate"));
    EXPECT_EQ(reply().toolEvents[1].summary, QStringLiteral("42"));
    EXPECT_EQ(reply().toolEvents[1].status, ToolEvent::Status::Success);

    // The second round sends the system prompt naming the tools, the request, the model's tool
    // calls and both results in order.
    LLMMessage calls = message(QStringLiteral("assistant"), std::nullopt);
    calls.toolCalls = QList<LLMToolCall>{timeCall, calcCall};
    const QList<LLMMessage> sent = {
        message(QStringLiteral("system"),
                AgentEngine::systemPrompt({QStringLiteral("calculate"), QStringLiteral("get_current_time"),
                                           QStringLiteral("web_search")})),
        message(QStringLiteral("user"), prompt),
        calls,
        toolMessage(timeCall, timeResult.json),
        toolMessage(calcCall, QStringLiteral(R"({"expression":"6*7","result":"42"})")),
    };
    const QList<QJsonObject> requests = streamedRequests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[1].value(QLatin1String("messages")).toArray(), encoded(sent));
    EXPECT_EQ(requests[0].value(QLatin1String("model")).toString(), QStringLiteral("gpt-5.4"));
    QStringList offered;
    for (const QJsonValue& tool : requests[0].value(QLatin1String("tools")).toArray())
        offered.append(tool.toObject().value(QLatin1String("function")).toObject().value(QLatin1String("name")).toString());
    EXPECT_EQ(offered, (QStringList{"get_current_time", "calculate", "web_search"}));
    EXPECT_EQ(engine->history(), sent + QList<LLMMessage>{message(QStringLiteral("assistant"), answer)});

    EXPECT_EQ(preferences.intValue(TokenAccounting::promptKey(QStringLiteral("openai"))), 4000);
    EXPECT_EQ(preferences.intValue(TokenAccounting::completionKey(QStringLiteral("openai"))), 600);
    EXPECT_DOUBLE_EQ(engine->sessionCostUSD(),
                     AgentEngine::costUSD(QStringLiteral("openai"), 1000, 200)
                         + AgentEngine::costUSD(QStringLiteral("openai"), 3000, 400));
    EXPECT_GT(engine->sessionCostUSD(), 0.0);

    const std::optional<SavedConversation> saved = conversations->conversation(engine->conversationID());
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->transcript, engine->transcript());
    EXPECT_EQ(saved->history, engine->history());
}

TEST_F(AgentEngineRunTest, TwelfthRoundStillAskingForToolsEndsWithTheNotice)
{
    startEngine({QStringLiteral("openai")}, false);
    for (int round = 0; round < AgentEngine::maxRounds + 1; ++round)
        script.append(Reply::sse(toolCallsEvent({{QStringLiteral("call_%1").arg(round), QStringLiteral("calculate"),
                                                  QStringLiteral(R"({"expression":"1+1"})"), std::nullopt}})
                                 + done));
    engine->send(QStringLiteral("Keep calculating"));
    ASSERT_TRUE(waitForEnd(20000));

    EXPECT_EQ(engine->state(), AgentState::Completed);
    EXPECT_EQ(streamedRequests().size(), AgentEngine::maxRounds);
    EXPECT_EQ(reply().text, QStringLiteral("\n\n\u26A0\uFE0F Reached the tool-step limit. Send \u201Ccontinue\u201D to keep going."));
    EXPECT_EQ(reply().toolEvents.size(), AgentEngine::maxRounds);
    EXPECT_EQ(engine->history().last().role, QStringLiteral("tool"));
    EXPECT_EQ(engine->history().last().toolCallID, QStringLiteral("call_11"));
}

TEST_F(AgentEngineRunTest, SpendCapAlreadyReachedFailsBeforeAnyRequest)
{
    startEngine({QStringLiteral("openai")}, false);
    script = {Reply::sse(textEvent(QStringLiteral("Expensive answer.")) + usageEvent(10'000'000, 1'000'000) + done)};
    engine->send(QStringLiteral("First"));
    ASSERT_TRUE(waitForEnd());
    ASSERT_EQ(engine->state(), AgentState::Completed);
    engine->setStoredSpendCapUSD(1.0);
    ASSERT_GE(engine->sessionCostUSD(), 1.0);
    const int requests = server.requestCount();

    engine->send(QStringLiteral("Second"));
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(engine->state(), AgentState::Failed);
    EXPECT_EQ(engine->lastError(), QStringLiteral("Spend cap reached ($1.00). Raise it in Settings \u203A API Usage & Costs."));
    EXPECT_EQ(reply().text, QStringLiteral("\U0001F4B8 Stopped at your $1.00 session spend cap."));
    // Only a title request may have followed the first run; no model round was sent.
    EXPECT_EQ(streamedRequests().size(), 1);
    EXPECT_LE(server.requestCount(), requests + 1);

    // A cap of 0 never stops a run.
    engine->setStoredSpendCapUSD(0);
    engine->send(QStringLiteral("Third"));
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(engine->state(), AgentState::Completed);
}

// ---------------------------------------------------------------------------------------------
// First-token watchdog, failures and live reroute

TEST_F(AgentEngineRunTest, StallBeforeTextReroutesToTheFirstFallback)
{
    installManualClock();
    startEngine({QStringLiteral("openai"), QStringLiteral("deepseek")}, true);
    const QString answer = QStringLiteral("Answered by the fallback model.");
    script = {stallReply(), textReply(answer)};

    engine->send(QStringLiteral("Tell me something"));
    ASSERT_TRUE(TestSupport::spinUntil([&] { return streamedRequests().size() == 1; }));
    ASSERT_TRUE(engine->lastRoutingDecision().has_value());
    const RoutingDecision original = *engine->lastRoutingDecision();
    ASSERT_FALSE(original.fallbacks.isEmpty());
    const RoutingFallback fallback = original.fallbacks.first();
    ASSERT_NE(fallback.providerID, original.providerID);

    clock.advanceMs(60'000);
    ASSERT_TRUE(waitForEnd());

    EXPECT_EQ(engine->state(), AgentState::Completed);
    EXPECT_EQ(reply().text, answer);
    const QString friendly = ModelDisplayName::friendly(fallback.modelID);
    EXPECT_EQ(engine->liveRerouteNotice(),
              QStringLiteral("The original provider did not begin responding in time. Vidod Urara continued with ")
                  + friendly + QStringLiteral("."));
    const QList<QJsonObject> requests = streamedRequests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].value(QLatin1String("model")).toString(), original.modelID);
    EXPECT_EQ(requests[1].value(QLatin1String("model")).toString(), fallback.modelID);

    ASSERT_TRUE(engine->lastRoutingDecision().has_value());
    const RoutingDecision& rerouted = *engine->lastRoutingDecision();
    EXPECT_EQ(rerouted.providerID, fallback.providerID);
    EXPECT_EQ(rerouted.modelID, fallback.modelID);
    EXPECT_EQ(rerouted.endpointID, std::nullopt);
    EXPECT_EQ(rerouted.fallbacks, original.fallbacks.mid(1));
    EXPECT_EQ(rerouted.explanation.summary,
              QStringLiteral("Live Reroute to ") + friendly + QStringLiteral(" after the original provider stalled."));
    EXPECT_EQ(rerouted.explanation.bullets, original.explanation.bullets + QStringList{"Live Reroute recovered before visible output"});
    const RouteTimelineStep step{QStringLiteral("Live Reroute"),
                                 fallback.providerID + QStringLiteral(" \u00B7 ") + fallback.modelID};
    EXPECT_EQ(rerouted.explanation.timeline, original.explanation.timeline + QList<RouteTimelineStep>{step});
    // Everything else of the decision is kept.
    RoutingDecision rest = rerouted;
    rest.providerID = original.providerID;
    rest.modelID = original.modelID;
    rest.endpointID = original.endpointID;
    rest.fallbacks = original.fallbacks;
    rest.explanation = original.explanation;
    rest.createdAt = original.createdAt;
    EXPECT_EQ(rest, original);

    // The stalled request was aborted when the watchdog fired.
    ASSERT_TRUE(TestSupport::spinUntil([&] { return engine->titleSummarized(); }));
    EXPECT_EQ(liveRequests(), 0);

    EXPECT_EQ(observations->rerouteAttemptCount(), 1);
    EXPECT_EQ(observations->rerouteSuccessCount(), 1);
    EXPECT_EQ(reliability->rerouteCount(), 1);
}

TEST_F(AgentEngineRunTest, MeaningfulTextStandsTheWatchdogDown)
{
    installManualClock();
    startEngine({QStringLiteral("openai"), QStringLiteral("deepseek")}, true);
    Reply slow = Reply::sse(textEvent(QStringLiteral("A meaningful start")) + textEvent(QStringLiteral(", then the rest.")) + done);
    slow.chunks[1].delayMs = 600;
    script = {slow};

    engine->send(QStringLiteral("Tell me something"));
    ASSERT_TRUE(TestSupport::spinUntil([&] { return engine->streamHasMeaningfulContent(); }));
    clock.advanceMs(60'000); // long past any threshold, while the stream pauses

    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(engine->state(), AgentState::Completed);
    EXPECT_EQ(reply().text, QStringLiteral("A meaningful start, then the rest."));
    EXPECT_EQ(engine->liveRerouteNotice(), std::nullopt);
    EXPECT_EQ(streamedRequests().size(), 1);
}

TEST_F(AgentEngineRunTest, StallWithoutUsableFallbackFailsWithTheTimeoutText)
{
    struct Case {
        const char* name;
        bool routed;
        QStringList connected;
        bool removeFallbackKey; // the fallback's provider loses its key while the first call runs
        QString shown;          // text the stream shows before going silent
    };
    const QList<Case> cases = {
        {"manual mode", false, {"openai", "deepseek"}, false, "Hi"},
        {"routed with one provider", true, {"openai"}, false, ""},
        {"routed with a fallback that lost its key", true, {"openai", "deepseek"}, true, ""},
    };
    installManualClock();
    startEngine({QStringLiteral("openai"), QStringLiteral("deepseek")}, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase(c.connected, c.routed);
        script = {stallReply(c.shown), textReply(QStringLiteral("never used"))};

        engine->send(QStringLiteral("Tell me something"));
        ASSERT_TRUE(TestSupport::spinUntil([&] { return streamedRequests().size() == 1; }));
        if (!c.shown.isEmpty()) {
            ASSERT_TRUE(TestSupport::spinUntil([&] { return reply().text == c.shown; }));
        }
        const QString primary = engine->lastRoutingDecision() ? engine->lastRoutingDecision()->providerID
                                                              : QStringLiteral("openai");
        if (c.removeFallbackKey) {
            ASSERT_FALSE(engine->lastRoutingDecision()->fallbacks.isEmpty());
            ASSERT_TRUE(engine->removeProviderAPIKey(engine->lastRoutingDecision()->fallbacks.first().providerID));
        }

        clock.advanceMs(60'000);
        ASSERT_TRUE(waitForEnd());
        EXPECT_EQ(engine->state(), AgentState::Failed);
        EXPECT_EQ(engine->lastError(), friendlyTimeout(primary));
        EXPECT_EQ(reply().text, QStringLiteral("Something went wrong: ") + friendlyTimeout(primary));
        EXPECT_EQ(engine->liveRerouteNotice(), std::nullopt);
        EXPECT_EQ(streamedRequests().size(), 1);
        // A failed run is saved.
        EXPECT_TRUE(conversations->conversation(engine->conversationID()).has_value());
    }
}

TEST_F(AgentEngineRunTest, FailedCallsRerouteOnlyBeforeVisibleOutputAndForCurableErrors)
{
    struct Case {
        const char* name;
        Reply first;
        bool reroutes;
        QString error; // expected lastError when the run fails; empty: not checked
    };
    // Goes silent after thirty characters until the idle time-out ends the request: a failure
    // another provider could cure, but the user has already seen text.
    const Reply silentAfterText = stallReply(QStringLiteral("This reply shows thirty chars."));
    WireClient::setTimeoutsForTesting(std::chrono::milliseconds(0), std::chrono::milliseconds(400));
    const QList<Case> cases = {
        {"503 before any text", Reply::json(503, R"({"error":"overloaded"})"), true, {}},
        {"401 never", Reply::json(401, R"({"error":"bad key"})"), false,
         LLMError::http(401, QStringLiteral(R"({"error":"bad key"})")).errorDescription()},
        {"idle time-out after thirty characters", silentAfterText, false, {}},
    };
    startEngine({QStringLiteral("openai"), QStringLiteral("deepseek")}, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase({QStringLiteral("openai"), QStringLiteral("deepseek")}, true);
        script = {c.first, textReply(QStringLiteral("From the fallback."))};
        engine->send(QStringLiteral("Tell me something"));
        ASSERT_TRUE(waitForEnd());

        if (c.reroutes) {
            EXPECT_EQ(engine->state(), AgentState::Completed);
            EXPECT_EQ(reply().text, QStringLiteral("From the fallback."));
            EXPECT_TRUE(engine->liveRerouteNotice().has_value());
            EXPECT_EQ(streamedRequests().size(), 2);
            continue;
        }
        EXPECT_EQ(engine->state(), AgentState::Failed);
        ASSERT_TRUE(engine->lastError().has_value());
        if (!c.error.isEmpty()) {
            EXPECT_EQ(engine->lastError(), c.error);
        }
        EXPECT_EQ(reply().text, QStringLiteral("Something went wrong: ") + *engine->lastError());
        EXPECT_EQ(engine->liveRerouteNotice(), std::nullopt);
        EXPECT_EQ(streamedRequests().size(), 1);
    }
    WireClient::setTimeoutsForTesting(std::chrono::milliseconds(0), std::chrono::milliseconds(0));
}

TEST_F(AgentEngineRunTest, ReplyCutShortFailsTheRunLikeALostConnection)
{
    const QString lost = QStringLiteral("The network connection was lost.");
    const LLMToolCall halfCall{QStringLiteral("call_time"), QStringLiteral("get_current_time"),
                               QStringLiteral(R"({"timezone":"Eur)"), std::nullopt};
    const QByteArray finished =
        event({{"choices", QJsonArray{QJsonObject{{"delta", QJsonObject{{"content", "A whole short answer."}}},
                                                  {"finish_reason", "stop"}}}}});
    enum class Outcome { Fails, Reroutes, Completes };
    struct Case {
        const char* name;
        bool routed;
        Reply first; // each closes the connection cleanly after its last event
        Outcome outcome;
    };
    const QList<Case> cases = {
        {"text cut short", false, Reply::sse(textEvent(QStringLiteral("Half of the answer, and then"))), Outcome::Fails},
        {"tool call cut inside its arguments", false, Reply::sse(toolCallsEvent({halfCall})), Outcome::Fails},
        {"nothing at all", false, Reply::sse(QByteArray()), Outcome::Fails},
        // The reroute check judges a cut reply like any lost connection: before meaningful text
        // (eight characters) it reroutes, after it the run fails.
        {"routed, cut before any meaningful text", true, Reply::sse(textEvent(QStringLiteral("Well,"))), Outcome::Reroutes},
        {"routed, cut after meaningful text", true, Reply::sse(textEvent(QStringLiteral("Short start"))), Outcome::Fails},
        {"routed, cut after 24 characters", true, Reply::sse(textEvent(QStringLiteral("This reply shows thirty chars."))),
         Outcome::Fails},
        {"a finish reason without the end marker", false, Reply::sse(finished), Outcome::Completes},
    };
    startEngine({QStringLiteral("openai"), QStringLiteral("deepseek")}, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase({QStringLiteral("openai"), QStringLiteral("deepseek")}, c.routed);
        script = {c.first, textReply(QStringLiteral("From the fallback."))};
        engine->send(QStringLiteral("What time is it in Paris?"));
        ASSERT_TRUE(waitForEnd());

        switch (c.outcome) {
        case Outcome::Completes:
            EXPECT_EQ(engine->state(), AgentState::Completed);
            EXPECT_EQ(reply().text, QStringLiteral("A whole short answer."));
            EXPECT_EQ(streamedRequests().size(), 1);
            continue;
        case Outcome::Reroutes:
            EXPECT_EQ(engine->state(), AgentState::Completed);
            EXPECT_EQ(reply().text, QStringLiteral("From the fallback."));
            EXPECT_TRUE(engine->liveRerouteNotice().has_value());
            EXPECT_EQ(streamedRequests().size(), 2);
            continue;
        case Outcome::Fails:
            break;
        }
        EXPECT_EQ(engine->state(), AgentState::Failed);
        EXPECT_EQ(engine->lastError(), lost);
        EXPECT_EQ(reply().text, QStringLiteral("Something went wrong: ") + lost);
        // No tool ran: no tool event, no tool result, no second round.
        EXPECT_TRUE(reply().toolEvents.isEmpty());
        EXPECT_EQ(engine->history().last().role, QStringLiteral("user"));
        EXPECT_EQ(streamedRequests().size(), 1);
        EXPECT_EQ(engine->liveRerouteNotice(), std::nullopt);
        // What the stream showed is not saved as a finished reply.
        const std::optional<SavedConversation> saved = conversations->conversation(engine->conversationID());
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->transcript.last().text, QStringLiteral("Something went wrong: ") + lost);
    }
}

TEST_F(AgentEngineRunTest, RequestIsSavedWhenSentBeforeTheModelIsAsked)
{
    startEngine({QStringLiteral("openai")}, false);
    script = {stallReply()};
    const QString key = QStringLiteral("sk-ant-api03-abcdefghijklmnopqrstuv");
    engine->send(QStringLiteral("Remember ") + key);

    // Saved before the run has started, redacted like every save, and on disk as a restart reads it.
    EXPECT_EQ(server.requestCount(), 0);
    const QList<SavedConversation> onDisk =
        ConversationStore::decodeConversations(QDir(root.path()).filePath(QStringLiteral("chats")));
    ASSERT_EQ(onDisk.size(), 1);
    EXPECT_EQ(onDisk.first().id, engine->conversationID());
    ASSERT_EQ(onDisk.first().transcript.size(), 1);
    EXPECT_EQ(onDisk.first().transcript.first().text, QStringLiteral("Remember [redacted-api-key]"));
    EXPECT_EQ(onDisk.first().history.last().content, QStringLiteral("Remember [redacted-api-key]"));
    EXPECT_TRUE(conversations->conversation(engine->conversationID()).has_value());

    engine->cancel();
    ASSERT_TRUE(waitForEnd());
}

// ---------------------------------------------------------------------------------------------
// Cancellation and the transcript throttle

TEST_F(AgentEngineRunTest, CancelMidStreamKeepsTheTextAndSavesOnlyTheRequest)
{
    startEngine({QStringLiteral("openai")}, false);
    const QString first = QStringLiteral("The first part of the answer");
    Reply slow = Reply::sse(textEvent(first) + textEvent(QStringLiteral(" and a late part.")) + done);
    slow.chunks[1].delayMs = 300;
    script = {slow};

    engine->send(QStringLiteral("Tell me a story"));
    ASSERT_TRUE(TestSupport::spinUntil([&] { return engine->transcript().size() == 2 && reply().text == first; }));
    const QList<LLMMessage> history = engine->history();

    EXPECT_FALSE(engine->send(QStringLiteral("A second request while running is ignored")));
    EXPECT_EQ(engine->transcript().size(), 2);

    engine->cancel();
    EXPECT_EQ(engine->state(), AgentState::Cancelled);
    EXPECT_EQ(liveRequests(), 0); // the stream's request was aborted with the run
    QElapsedTimer wait;
    wait.start();
    TestSupport::spinUntil([&] { return wait.elapsed() > 600; }, 1000);

    EXPECT_EQ(engine->state(), AgentState::Cancelled);
    EXPECT_EQ(reply().text, first);
    EXPECT_EQ(engine->history(), history);
    EXPECT_EQ(engine->lastError(), std::nullopt);
    // The request was saved when it was sent; the cancelled run wrote nothing after it.
    const std::optional<SavedConversation> saved = conversations->conversation(engine->conversationID());
    ASSERT_TRUE(saved.has_value());
    ASSERT_EQ(saved->transcript.size(), 1);
    EXPECT_EQ(saved->transcript.first().text, QStringLiteral("Tell me a story"));
}

TEST_F(AgentEngineRunTest, LongStreamRefreshesTheTranscriptAtMostThirtyTimesASecond)
{
#ifdef __SANITIZE_ADDRESS__
    // Under the address sanitizer every reallocation of a long text is a fresh mapping, so the
    // full reply took over a minute on a loaded machine; a quarter of it still spans many
    // refresh periods.
    constexpr qsizetype replyLength = 512 * 1024;
#else
    // Long enough that copying the whole reply for every event would not finish in time.
    constexpr qsizetype replyLength = 2 * 1024 * 1024;
#endif
    startEngine({QStringLiteral("openai")}, false);
    QString whole;
    QByteArray body;
    const QString pattern = QStringLiteral("Streaming text \u00e9\u4e2d ");
    while (whole.size() < replyLength) {
        QString piece;
        while (piece.size() < 256)
            piece += pattern;
        whole += piece;
        body += textEvent(piece);
    }
    body += done;
    script = {Reply::sse(body, 64 * 1024, 15)};

    QList<qint64> refreshes;
    QList<bool> sharedTexts;
    qsizetype wrongText = 0;
    QElapsedTimer clock;
    QObject::connect(engine->transcriptModel(), &QAbstractItemModel::dataChanged, engine.get(),
                     [&](const QModelIndex& topLeft, const QModelIndex&, const QList<int>& roles) {
                         if (!roles.contains(TranscriptModel::TextRole))
                             return;
                         refreshes.append(clock.elapsed());
                         // Read in place: a copy held here would be one more holder of the text.
                         const QString& text = engine->transcriptModel()->messages().at(topLeft.row()).text;
                         sharedTexts.append(text.data_ptr().isShared());
                         wrongText += QStringView(whole).first(std::min(text.size(), whole.size())) != text;
                     });
    clock.start();
    engine->send(QStringLiteral("Write a lot"));
    ASSERT_TRUE(waitForEnd(90000)); // sanitizer builds read this stream several times slower

    EXPECT_EQ(engine->state(), AgentState::Completed);
    EXPECT_EQ(reply().text, whole);
    EXPECT_EQ(engine->currentPartialText(), whole);
    // The last change is the run's own final write; the streamed ones before it are throttled.
    ASSERT_GE(refreshes.size(), 2);
    const qint64 streamed = refreshes.size() - 1;
    const qint64 span = refreshes[streamed - 1] - refreshes.first();
    EXPECT_LE(streamed - 1, span / 33 + 1) << streamed << " refreshes in " << span << " ms";
    // Each refresh showed the reply so far in a text of the transcript's own: one shared with the
    // stream's reader (or anyone else) is copied whole by the next append to either.
    EXPECT_EQ(wrongText, 0);
    EXPECT_EQ(sharedTexts.first(streamed).count(true), 0) << "of " << streamed << " refreshes, first at " << sharedTexts.indexOf(true);

    // The first meaningful text arrived after the first chunk's delay and became a sample.
    const QList<double> samples = ttft->samples(QStringLiteral("openai"), QStringLiteral("gpt-5.4"));
    ASSERT_EQ(samples.size(), 1);
    EXPECT_GT(samples.first(), 0.0);
}

TEST_F(AgentEngineRunTest, FeedbackGivenWhileTheReplyStreamsIsKept)
{
    startEngine({QStringLiteral("openai")}, false);
    const QString first = QStringLiteral("The first part of the answer");
    Reply slow = Reply::sse(textEvent(first) + textEvent(QStringLiteral(" and the rest.")) + done);
    slow.chunks[1].delayMs = 300;
    script = {slow};

    engine->send(QStringLiteral("Tell me"));
    ASSERT_TRUE(TestSupport::spinUntil([&] { return engine->transcript().size() == 2 && reply().text == first; }));
    engine->setFeedback(ResponseFeedback::Good, reply().id);
    ASSERT_TRUE(waitForEnd());

    EXPECT_EQ(reply().text, first + QStringLiteral(" and the rest."));
    EXPECT_EQ(reply().feedback, ResponseFeedback::Good);
    const auto saved = conversations->conversation(engine->conversationID());
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->transcript.last().feedback, ResponseFeedback::Good);
}

TEST_F(AgentEngineRunTest, ModelWrittenTitleIsAskedOnceRetriedAfterAFailureAndDroppedForAnotherChat)
{
    startEngine({QStringLiteral("openai")}, false);
    int titleRequests = 0;
    int failTitles = 1;
    int holdTitleMs = 0;
    server.setHandler([&](const FakeProviderServer::Request& request) {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        if (!body.value(QLatin1String("stream")).toBool()) {
            ++titleRequests;
            if (failTitles > 0) {
                --failTitles;
                return Reply::json(500, R"({"error":{"message":"busy"}})");
            }
            Reply title = Reply::json(200, R"({"choices":[{"message":{"role":"assistant","content":"\"Title: Sourdough Basics\""}}]})");
            title.chunks.first().delayMs = holdTitleMs;
            return title;
        }
        return textReply(QStringLiteral("Mix flour, water and starter, then wait."));
    });

    engine->send(QStringLiteral("How do I bake sourdough?"));
    ASSERT_TRUE(waitForEnd());
    ASSERT_TRUE(TestSupport::spinUntil([&] { return titleRequests == 1; }));
    TestSupport::spinUntil([] { return false; }, 100);
    EXPECT_EQ(engine->conversationTitle(), "How do I bake sourdough?"); // the failed request changed nothing
    EXPECT_FALSE(engine->titleSummarized());

    engine->send(QStringLiteral("And rye?"));
    ASSERT_TRUE(waitForEnd());
    ASSERT_TRUE(TestSupport::spinUntil([&] { return engine->titleSummarized(); }));
    EXPECT_EQ(titleRequests, 2);
    EXPECT_EQ(engine->conversationTitle(), "Sourdough Basics");
    EXPECT_FALSE(engine->hasTitleTask()); // a finished request is no longer pending
    EXPECT_EQ(conversations->conversation(engine->conversationID())->title, "Sourdough Basics");

    engine->send(QStringLiteral("Thanks"));
    ASSERT_TRUE(waitForEnd());
    TestSupport::spinUntil([] { return false; }, 100);
    EXPECT_EQ(titleRequests, 2); // a titled conversation is not asked again

    // A title that arrives after the user moved to another conversation is dropped.
    engine->newChat();
    holdTitleMs = 400;
    engine->send(QStringLiteral("Plan a trip to Lisbon"));
    ASSERT_TRUE(waitForEnd());
    ASSERT_TRUE(TestSupport::spinUntil([&] { return titleRequests == 3; }));
    const QUuid first = engine->conversationID();
    engine->newChat();
    TestSupport::spinUntil([] { return false; }, 600);
    EXPECT_NE(engine->conversationID(), first);
    EXPECT_EQ(engine->conversationTitle(), "");
    EXPECT_EQ(conversations->conversation(first)->title, "Plan a trip to Lisbon");
}

TEST_F(AgentEngineRunTest, RegenerateSendsTheRebuiltHistory)
{
    startEngine({QStringLiteral("openai")}, false);
    script = {textReply(QStringLiteral("First answer.")), textReply(QStringLiteral("Second answer."))};
    engine->send(QStringLiteral("Question"));
    ASSERT_TRUE(waitForEnd());
    server.clearRequests();

    engine->regenerate(reply().id);
    EXPECT_EQ(engine->statusMessage(), "Preparing\u2026");
    ASSERT_TRUE(waitForEnd());
    const QList<QJsonObject> sent = streamedRequests();
    ASSERT_EQ(sent.size(), 1);
    const QJsonArray messages = sent.first().value("messages").toArray();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].toObject().value("role").toString(), "system");
    EXPECT_EQ(messages[1].toObject().value("content").toString(), "Question");
    EXPECT_EQ(engine->transcript().size(), 2);
    EXPECT_EQ(reply().text, "Second answer.");
}

TEST_F(AgentEngineRunTest, RunEndingInTheBackgroundPostsANotification)
{
    startEngine({QStringLiteral("openai")}, false);
    notifications.status = NotificationCenter::Authorization::Authorized;
    engine->setAppActive(false);
    script = {textReply(QStringLiteral("Done here.")),
              Reply::json(401, R"({"error":{"message":"bad key sk-proj-ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"}})")};
    engine->send(QStringLiteral("One"));
    ASSERT_TRUE(waitForEnd());
    ASSERT_TRUE(TestSupport::spinUntil([&] { return notifications.posted.size() == 1; }, 3000));
    EXPECT_EQ(notifications.posted.at(0).title, "Quorspan");
    EXPECT_EQ(notifications.posted.at(0).body, "Your chat finished. Open Quorspan to see the reply.");

    engine->send(QStringLiteral("Two"));
    ASSERT_TRUE(waitForEnd());
    ASSERT_TRUE(TestSupport::spinUntil([&] { return notifications.posted.size() == 2; }, 3000));
    const QString body = notifications.posted.at(1).body;
    EXPECT_TRUE(body.startsWith("Chat stopped: ")) << qPrintable(body);
    EXPECT_FALSE(body.contains("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345")) << qPrintable(body);

    engine->setAppActive(true);
    engine->send(QStringLiteral("Three"));
    ASSERT_TRUE(waitForEnd());
    TestSupport::spinUntil([] { return false; }, 200);
    EXPECT_EQ(notifications.posted.size(), 2);
}
