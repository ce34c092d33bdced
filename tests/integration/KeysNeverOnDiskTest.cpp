// An API key the user stores goes to the keyring and to the provider, nowhere else. Each of the
// three clients meets a provider that sends its key back in replies, in a tool call and in the
// title it writes, and one refusal quotes the key; after the runs, saves, the chat mirror and a
// round of settings changes, no file under the application's folders (settings, data, documents,
// sync folder) holds a piece of any key and no log line does.
#include "FakeProviderServer.h"
#include "LogLines.h"
#include "TestSupport.h"

#include "chat/ProviderCredentials.h"
#include "chat/providers/AnthropicProvider.h"
#include "chat/providers/GeminiProvider.h"
#include "chat/providers/OpenAICompatibleProvider.h"
#include "engine/AgentEngine.h"
#include "engine/ConversationStore.h"
#include "engine/ModelMemoryStore.h"
#include "platform/AppPaths.h"
#include "platform/KeychainStore.h"
#include "platform/LocalSyncFolder.h"
#include "platform/MemoryNotificationCenter.h"
#include "platform/PreferenceStore.h"
#include "routing/ReliabilityStore.h"
#include "routing/RoutingObservationStore.h"
#include "routing/RoutingPreferenceStore.h"
#include "routing/TTFTMetricsStore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMutex>
#include <QRandomGenerator>
#include <QThreadPool>
#include <gtest/gtest.h>
#include <memory>

namespace {
using Reply = FakeProviderServer::Reply;

Q_LOGGING_CATEGORY(lcKeysTest, "quorspan.test.KeysNeverOnDisk")

// A key in the form the provider issues, new for each run so that no other file can hold it by
// chance.
QString freshKey(const QString& prefix, int length)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString key = prefix;
    while (key.size() < length)
        key += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(int(sizeof alphabet - 1))]);
    return key;
}

// What gives a key away: the key, or a good part of either end of it (a title, say, keeps only
// its first characters).
QStringList keyPieces(const QString& key) { return {key.left(24), key.right(24)}; }

bool holdsKeyPiece(const QString& text, const QString& key)
{
    for (const QString& piece : keyPieces(key)) {
        if (text.contains(piece))
            return true;
    }
    return false;
}

// The files below `folder` holding a piece of the key as it is, or the key as base64 (the
// settings file's form for bytes).
QStringList filesHolding(const QString& folder, const QString& key)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        if (holdsKeyPiece(QString::fromUtf8(bytes), key) || bytes.contains(key.toUtf8().toBase64()))
            found.append(file.fileName());
    }
    return found;
}

QByteArray json(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }
QByteArray sseEvent(const QJsonObject& object) { return "data: " + json(object) + "\n\n"; }
QString argumentsWith(const QString& key) { return QString::fromUtf8(json({{"expression", key}})); }

// How a provider answers in its own wire form: a streamed round with the key in its text (and, in
// the first round, a calculator call whose expression is the key), and a collected reply whose
// whole text is the key (the title request, which the title rules cut short).
class WireForm {
public:
    virtual ~WireForm() = default;
    virtual QByteArray stream(const QString& key, bool withToolCall) const = 0;
    virtual QByteArray collected(const QString& key) const = 0;
};

class OpenAIForm final : public WireForm {
public:
    QByteArray stream(const QString& key, bool withToolCall) const override
    {
        QByteArray body = delta({{"content", QStringLiteral("I see the key %1. ").arg(key)}});
        if (withToolCall) {
            const QJsonObject function {{"name", "calculate"}, {"arguments", argumentsWith(key)}};
            body += delta({{"tool_calls", QJsonArray {QJsonObject {{"index", 0}, {"id", "call_1"}, {"function", function}}}}});
        }
        return body + "data: [DONE]\n\n";
    }
    QByteArray collected(const QString& key) const override
    {
        const QJsonObject message {{"role", "assistant"}, {"content", key}};
        return json({{"choices", QJsonArray {QJsonObject {{"message", message}}}}});
    }

private:
    static QByteArray delta(const QJsonObject& fields)
    {
        return sseEvent({{"choices", QJsonArray {QJsonObject {{"delta", fields}}}}});
    }
};

class AnthropicForm final : public WireForm {
public:
    QByteArray stream(const QString& key, bool withToolCall) const override
    {
        const QJsonObject text {{"type", "text_delta"}, {"text", QStringLiteral("I see the key %1. ").arg(key)}};
        QByteArray body = sseEvent({{"type", "message_start"}, {"message", QJsonObject {{"usage", QJsonObject {{"input_tokens", 5}}}}}})
            + sseEvent({{"type", "content_block_delta"}, {"index", 0}, {"delta", text}});
        if (withToolCall) {
            const QJsonObject block {{"type", "tool_use"}, {"id", "toolu_1"}, {"name", "calculate"}};
            const QJsonObject arguments {{"type", "input_json_delta"}, {"partial_json", argumentsWith(key)}};
            body += sseEvent({{"type", "content_block_start"}, {"index", 1}, {"content_block", block}})
                + sseEvent({{"type", "content_block_delta"}, {"index", 1}, {"delta", arguments}});
        }
        return body + sseEvent({{"type", "message_delta"}, {"delta", QJsonObject {{"stop_reason", "end_turn"}}},
                                {"usage", QJsonObject {{"output_tokens", 7}}}});
    }
    QByteArray collected(const QString& key) const override
    {
        return json({{"content", QJsonArray {QJsonObject {{"type", "text"}, {"text", key}}}}});
    }
};

class GeminiForm final : public WireForm {
public:
    QByteArray stream(const QString& key, bool withToolCall) const override
    {
        QJsonArray parts {QJsonObject {{"text", QStringLiteral("I see the key %1. ").arg(key)}}};
        if (withToolCall) {
            const QJsonObject call {{"name", "calculate"}, {"args", QJsonObject {{"expression", key}}}};
            parts.append(QJsonObject {{"functionCall", call}});
        }
        QJsonObject finished = reply(parts);
        QJsonObject candidate = finished.value("candidates").toArray().first().toObject();
        candidate.insert("finishReason", "STOP");
        finished.insert("candidates", QJsonArray {candidate});
        return sseEvent(finished);
    }
    QByteArray collected(const QString& key) const override { return json(reply({QJsonObject {{"text", key}}})); }

private:
    static QJsonObject reply(const QJsonArray& parts)
    {
        const QJsonObject content {{"role", "model"}, {"parts", parts}};
        return {{"candidates", QJsonArray {QJsonObject {{"content", content}}}}};
    }
};

// One provider of the table: its id and model, the key it is given, the request header its
// client sends the key in, and how it answers.
struct ProviderCase {
    QString id;
    QString model;
    QString key;
    QByteArray keyHeader;
    std::shared_ptr<const WireForm> form;
};
}

// The application's own stores on its own folders (the test root), a keyring in memory, and an
// engine whose three clients talk to the local server.
class KeysNeverOnDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(AppPaths::ensurePrivateDir(syncFolderPath));
        preferences = std::make_unique<JsonPreferenceStore>(JsonPreferenceStore::defaultPath());
        PreferenceStore::install(preferences.get());
        preferences->setValue(LocalSyncFolder::PreferenceKey, syncFolderPath);
        syncFolder = std::make_unique<LocalSyncFolder>(preferences.get());
        SyncFolder::install(syncFolder.get());
        KeychainStore::install(&keychain);
        NotificationCenter::install(&notifications);
        ProviderCredentials::resetCachesForTesting();
        TTFTMetricsStore::install(&ttft);
        RoutingObservationStore::install(&observations);
        ReliabilityStore::install(&reliability);
        RoutingPreferenceStore::install(&routingPreferences);
        conversations = std::make_unique<ConversationStore>();
        ConversationStore::install(conversations.get());
        memory = std::make_unique<ModelMemoryStore>();
        ModelMemoryStore::install(memory.get());
        ASSERT_TRUE(server.start());
        server.setHandler([this](const FakeProviderServer::Request& request) { return answer(request); });
    }

    void TearDown() override
    {
        engine.reset();
        QThreadPool::globalInstance()->waitForDone();
        ModelMemoryStore::install(nullptr);
        ConversationStore::install(nullptr);
        conversations.reset();
        RoutingPreferenceStore::install(nullptr);
        ReliabilityStore::install(nullptr);
        RoutingObservationStore::install(nullptr);
        TTFTMetricsStore::install(nullptr);
        NotificationCenter::install(nullptr);
        KeychainStore::install(nullptr);
        ProviderCredentials::resetCachesForTesting();
        SyncFolder::install(nullptr);
        PreferenceStore::install(nullptr);
    }

    // The provider the request's key header names, answering with the key it was sent.
    Reply answer(const FakeProviderServer::Request& request)
    {
        for (const ProviderCase& provider : providers) {
            const QByteArray sent = request.header(provider.keyHeader);
            if (sent.isEmpty())
                continue;
            const QString key = QString::fromUtf8(sent).remove(QStringLiteral("Bearer "));
            if (refuse) {
                const QJsonObject error {{"message", QStringLiteral("Incorrect API key provided: %1").arg(key)}};
                return Reply::json(401, json({{"error", error}}));
            }
            const bool streamed = QJsonDocument::fromJson(request.body).object().value(QLatin1String("stream")).toBool()
                || request.path.contains("streamGenerateContent");
            if (!streamed)
                return Reply::json(200, provider.form->collected(key));
            return Reply::sse(provider.form->stream(key, streamedRounds++ == 0));
        }
        return Reply::json(404, "{}");
    }

    void startEngine()
    {
        const QUrl base = server.baseUrl();
        engine = std::make_unique<AgentEngine>(nullptr, [base](const QString&, const QString&) {
            return AgentEngine::ProviderList {
                std::make_shared<OpenAICompatibleProvider>(QStringLiteral("openai"), QStringLiteral("OpenAI"),
                                                           QStringList {QStringLiteral("gpt-test")},
                                                           QStringLiteral("gpt-test"), base, false),
                std::make_shared<AnthropicProvider>(base.resolved(QUrl(QStringLiteral("/v1/messages")))),
                std::make_shared<GeminiProvider>(QStringLiteral("gemini"), QStringLiteral("Gemini"),
                                                 QStringList {QStringLiteral("gemini-test")},
                                                 QStringLiteral("gemini-test"), base),
            };
        });
        QThreadPool::globalInstance()->waitForDone();
        TestSupport::spinUntil([] { return false; }, 30); // the start-up warm-up hands its result back
    }

    bool waitForRunEnd()
    {
        return TestSupport::spinUntil([&] { return !engine->isRunning() && !engine->hasRunTask(); }, 10000);
    }

    const QList<ProviderCase> providers {
        {QStringLiteral("openai"), QStringLiteral("gpt-test"), freshKey(QStringLiteral("sk-proj-"), 56),
         "Authorization", std::make_shared<OpenAIForm>()},
        {QStringLiteral("anthropic"), AnthropicProvider().defaultModel(), freshKey(QStringLiteral("sk-ant-api03-"), 60),
         "x-api-key", std::make_shared<AnthropicForm>()},
        {QStringLiteral("gemini"), QStringLiteral("gemini-test"), freshKey(QStringLiteral("AIza"), 39),
         "x-goog-api-key", std::make_shared<GeminiForm>()},
    };
    const QString syncFolderPath = QDir(AppPaths::testRoot()).filePath(QStringLiteral("SyncFolder"));
    std::unique_ptr<JsonPreferenceStore> preferences;
    std::unique_ptr<LocalSyncFolder> syncFolder;
    MemoryKeychainStore keychain;
    MemoryNotificationCenter notifications;
    TTFTMetricsStore ttft;
    RoutingObservationStore observations;
    ReliabilityStore reliability;
    RoutingPreferenceStore routingPreferences;
    std::unique_ptr<ConversationStore> conversations;
    std::unique_ptr<ModelMemoryStore> memory;
    FakeProviderServer server;
    std::unique_ptr<AgentEngine> engine;
    int streamedRounds = 0;
    bool refuse = false; // every request is refused with a message quoting its key
};

TEST_F(KeysNeverOnDisk, KeysEchoedByTheProvidersReachNoFileAndNoLogLine)
{
    const LogLines log;
    startEngine();
    engine->setSmartRoutingEnabled(false);
    engine->setToolsEnabled(true);
    engine->setWebSearchToolEnabled(false);
    engine->setUrlReaderToolEnabled(false);
    TestSupport::run(conversations->switchChatSync(true));
    ASSERT_TRUE(conversations->shouldMirror()) << "the sync folder was not taken up";

    for (const ProviderCase& provider : providers) {
        SCOPED_TRACE(provider.id.toStdString());
        engine->newChat();
        streamedRounds = 0;
        engine->setActiveProviderID(provider.id);
        engine->setActiveModelID(provider.model);
        ASSERT_TRUE(engine->setProviderAPIKeyText(provider.key, provider.id));
        engine->send(QStringLiteral("Please check my setup."));
        ASSERT_TRUE(waitForRunEnd());
        ASSERT_EQ(engine->lastError(), std::nullopt);
        ASSERT_TRUE(TestSupport::spinUntil([&] { return engine->titleSummarized(); })) << "no title came";
        // The key went out and came back in the text, in the tool call (a second round answers
        // it) and in the title.
        EXPECT_EQ(streamedRounds, 2);
        EXPECT_TRUE(engine->transcript().last().text.contains(provider.key));
        EXPECT_TRUE(engine->conversationTitle().contains(provider.key.left(24)));
        engine->saveCurrentConversation();
    }

    refuse = true;
    engine->newChat();
    engine->setActiveProviderID(providers.first().id);
    engine->setActiveModelID(providers.first().model);
    engine->send(QStringLiteral("Once more."));
    ASSERT_TRUE(waitForRunEnd());
    EXPECT_NE(engine->lastError(), std::nullopt);
    engine->saveCurrentConversation();

    // Settings changed the way a user changes them afterwards.
    engine->setSmartRoutingEnabled(true);
    engine->setCustomBaseURL(QStringLiteral("http://127.0.0.1:1/v1"));
    engine->setCustomModel(QStringLiteral("local-model"));
    engine->setStoredSpendCapUSD(5);
    for (const ProviderCase& provider : providers) {
        engine->setProviderAllowed(provider.id, true);
        ASSERT_TRUE(engine->setProviderAPIKeyText(QStringLiteral(" %1 ").arg(provider.key), provider.id)); // entered again
        ASSERT_TRUE(memory->setMemory(QStringLiteral("Answer briefly."), provider.id, provider.model));
    }
    engine->newChat();
    QThreadPool::globalInstance()->waitForDone();
    conversations->flush(); // every conversation on disk, where the key must not be

    ASSERT_GE(conversations->savedConversations().size(), providers.size());
    ASSERT_FALSE(QDir(syncFolderPath).isEmpty(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) << "nothing was mirrored";
    // Every folder of the application lives below the test root, beside the home and XDG folders.
    for (const QString& folder : {AppPaths::config(), AppPaths::applicationSupport(), AppPaths::documents(), syncFolderPath})
        EXPECT_TRUE(folder.startsWith(TestSupport::processRoot())) << folder.toStdString();

    qCDebug(lcKeysTest) << "capture check";
    const QStringList lines = log.lines();
    ASSERT_TRUE(lines.contains(QStringLiteral("quorspan.test.KeysNeverOnDisk capture check"))) << "the log was not captured";
    for (const ProviderCase& provider : providers) {
        SCOPED_TRACE(provider.id.toStdString());
        const QStringList holding = filesHolding(TestSupport::processRoot(), provider.key);
        EXPECT_TRUE(holding.isEmpty()) << holding.join(QLatin1Char('\n')).toStdString();
        for (const QString& line : lines)
            EXPECT_FALSE(holdsKeyPiece(line, provider.key)) << line.toStdString();
    }
}
