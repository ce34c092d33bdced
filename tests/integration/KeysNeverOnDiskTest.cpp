// An API key the user stores goes to the keyring and to the provider, nowhere else. The provider
// here sends the key back in its replies, in a tool call and in the title it writes; after the
// run, a save, the chat mirror and a round of settings changes, no file under the application's
// folders (settings, data, documents, sync folder) holds the key and no log line does.
#include "FakeProviderServer.h"
#include "TestSupport.h"

#include "chat/ProviderCredentials.h"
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

const QString Provider = QStringLiteral("openai");
const QString Model = QStringLiteral("gpt-test");

// Every message of every category, debug included, while it lives.
class LogLines {
public:
    LogLines()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        s_lines.clear();
        m_previous = qInstallMessageHandler(&LogLines::handle);
    }
    ~LogLines()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    QStringList lines() const
    {
        QMutexLocker lock(&s_mutex);
        return s_lines;
    }

private:
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        QMutexLocker lock(&s_mutex);
        s_lines.append(QString::fromLatin1(context.category ? context.category : "") + QLatin1Char(' ') + message);
    }

    static inline QMutex s_mutex;
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

// A key in the form the provider issues, new for each run so no other file can hold it by chance.
QString freshKey()
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString key = QStringLiteral("sk-proj-");
    for (int i = 0; i < 48; ++i)
        key += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(int(sizeof alphabet - 1))]);
    return key;
}

QByteArray event(const QJsonObject& delta)
{
    const QJsonObject chunk {{"choices", QJsonArray {QJsonObject {{"delta", delta}}}}};
    return "data: " + QJsonDocument(chunk).toJson(QJsonDocument::Compact) + "\n\n";
}

// What the provider answers, with the key taken from the request it was sent with.
Reply echoing(const FakeProviderServer::Request& request)
{
    const QString key = QString::fromUtf8(request.header("Authorization")).remove(QStringLiteral("Bearer "));
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    if (request.method == "GET")
        return Reply::json(200, QJsonDocument(QJsonObject {{"data", QJsonArray {QJsonObject {{"id", Model}}}}}).toJson());
    if (!body.value(QLatin1String("stream")).toBool()) {
        // A title request: the title is the key itself, which the title rules cut short.
        const QJsonObject message {{"role", "assistant"}, {"content", key}};
        return Reply::json(200, QJsonDocument(QJsonObject {{"choices", QJsonArray {QJsonObject {{"message", message}}}}}).toJson());
    }
    const QJsonArray messages = body.value(QLatin1String("messages")).toArray();
    const bool toolsAnswered = messages.last().toObject().value(QLatin1String("role")).toString() == QLatin1String("tool");
    if (toolsAnswered)
        return Reply::sse(event({{"content", QStringLiteral("Done. Your key was %1").arg(key)}}) + "data: [DONE]\n\n");
    const QString arguments =
        QString::fromUtf8(QJsonDocument(QJsonObject {{"expression", key}}).toJson(QJsonDocument::Compact));
    const QJsonObject function {{"name", "calculate"}, {"arguments", arguments}};
    const QJsonObject call {{"index", 0}, {"id", "call_1"}, {"type", "function"}, {"function", function}};
    return Reply::sse(event({{"content", QStringLiteral("I see the key %1. ").arg(key)}})
                      + event({{"tool_calls", QJsonArray {call}}}) + "data: [DONE]\n\n");
}

// What gives a key away: the key, or a good part of either end of it (a title, say, keeps only its
// first characters).
QStringList keyPieces(const QString& key) { return {key.left(24), key.right(24)}; }

bool holdsKeyPiece(const QString& text, const QString& key)
{
    for (const QString& piece : keyPieces(key))
        if (text.contains(piece))
            return true;
    return false;
}

// The files below `folder` holding a piece of the key as it is or as base64 (the settings file's
// form for bytes).
QStringList filesHolding(const QString& folder, const QString& key)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        for (const QString& piece : keyPieces(key)) {
            if (bytes.contains(piece.toUtf8()) || bytes.contains(key.toUtf8().toBase64())) {
                found.append(file.fileName());
                break;
            }
        }
    }
    return found;
}

Q_LOGGING_CATEGORY(lcKeysTest, "quorspan.test.KeysNeverOnDisk")
}

// The application's own stores on its own folders (the test root), a keyring in memory, and an
// engine whose OpenAI record talks to the local server.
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
        server.setHandler(&echoing);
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

    void startEngine()
    {
        const QUrl base = server.baseUrl();
        engine = std::make_unique<AgentEngine>(nullptr, [base](const QString&, const QString&) {
            return AgentEngine::ProviderList {
                std::make_shared<OpenAICompatibleProvider>(Provider, QStringLiteral("OpenAI"), QStringList {Model}, Model, base, false)};
        });
        QThreadPool::globalInstance()->waitForDone();
        TestSupport::spinUntil([] { return false; }, 30); // the start-up warm-up hands its result back
    }

    bool waitForRunEnd()
    {
        return TestSupport::spinUntil([&] { return !engine->isRunning() && !engine->hasRunTask(); }, 10000);
    }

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
};

TEST_F(KeysNeverOnDisk, AKeyEchoedByTheProviderReachesNoFileAndNoLogLine)
{
    const QString key = freshKey();
    const LogLines log;
    startEngine();
    engine->setSmartRoutingEnabled(false);
    engine->setActiveProviderID(Provider);
    engine->setActiveModelID(Model);
    engine->setToolsEnabled(true);
    engine->setWebSearchToolEnabled(false);
    engine->setUrlReaderToolEnabled(false);
    ASSERT_TRUE(engine->setProviderAPIKeyText(key, Provider));
    TestSupport::run(conversations->switchChatSync(true));
    ASSERT_TRUE(conversations->shouldMirror()) << "the sync folder was not taken up";

    engine->send(QStringLiteral("Please check my setup."));
    ASSERT_TRUE(waitForRunEnd());
    // The title request follows the run.
    ASSERT_TRUE(TestSupport::spinUntil([&] { return engine->titleSummarized(); }));
    ASSERT_EQ(engine->lastError(), std::nullopt);
    // The run went through the server with the key and the key came back everywhere it could.
    ASSERT_GE(server.requestCount(), 2);
    EXPECT_EQ(server.requests().first().header("Authorization"), "Bearer " + key.toUtf8());
    ASSERT_FALSE(engine->transcript().isEmpty());
    EXPECT_TRUE(engine->transcript().last().text.contains(key));
    EXPECT_TRUE(engine->conversationTitle().contains(key.left(24)));

    // Saved again, then settings changed the way a user changes them afterwards.
    engine->saveCurrentConversation();
    TestSupport::run(engine->refreshModels(Provider));
    engine->setActiveModelID(Model);
    engine->setSmartRoutingEnabled(true);
    engine->setCustomBaseURL(QStringLiteral("http://127.0.0.1:1/v1"));
    engine->setCustomModel(QStringLiteral("local-model"));
    engine->setStoredSpendCapUSD(5);
    engine->setProviderAllowed(Provider, true);
    ASSERT_TRUE(engine->setProviderAPIKeyText(QStringLiteral(" %1 ").arg(key), Provider)); // entered again
    ASSERT_TRUE(memory->setMemory(QStringLiteral("Answer briefly."), Provider, Model));
    engine->newChat();
    QThreadPool::globalInstance()->waitForDone();

    ASSERT_FALSE(conversations->savedConversations().isEmpty());
    ASSERT_FALSE(QDir(syncFolderPath).isEmpty(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) << "nothing was mirrored";
    // Every folder of the application lives below the test root, beside the home and XDG folders.
    for (const QString& folder : {AppPaths::config(), AppPaths::applicationSupport(), AppPaths::documents(), syncFolderPath})
        EXPECT_TRUE(folder.startsWith(TestSupport::processRoot())) << folder.toStdString();
    const QStringList holding = filesHolding(TestSupport::processRoot(), key);
    EXPECT_TRUE(holding.isEmpty()) << holding.join(QLatin1Char('\n')).toStdString();

    qCDebug(lcKeysTest) << "capture check";
    const QStringList lines = log.lines();
    ASSERT_TRUE(lines.contains(QStringLiteral("quorspan.test.KeysNeverOnDisk capture check"))) << "the log was not captured";
    for (const QString& line : lines)
        EXPECT_FALSE(holdsKeyPiece(line, key)) << line.toStdString();
}
