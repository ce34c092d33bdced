// A message is the user's once send() has returned: a process killed at any moment after that,
// even with the run still waiting for the model, leaves it in a conversation that loads, and the
// next start leaves no temporary file of an interrupted save behind.
#include "KilledWriter.h"
#include "TestSupport.h"

#include "engine/AgentEngine.h"
#include "engine/ConversationStore.h"
#include "engine/ModelMemoryStore.h"
#include "platform/FakeSyncFolder.h"
#include "platform/KeychainStore.h"
#include "platform/MemoryNotificationCenter.h"
#include "platform/NotificationCenter.h"
#include "platform/PreferenceStore.h"
#include "routing/RoutingPreferenceStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
constexpr int SentRounds = 20;
constexpr qint64 MessagesPerConversation = 4;

QString chatsFolder(const QString& root) { return QDir(root).filePath(QStringLiteral("Mirelo_Chats")); }

// Message texts name their number; the padding makes each save long enough to be killed in.
QString messageText(qint64 number)
{
    return QStringLiteral("message %1 ").arg(number) + QString(12 * 1024, QLatin1Char('x'));
}

std::optional<qint64> messageNumber(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^message (\\d+) x+$"));
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() ? std::optional<qint64>(match.captured(1).toLongLong()) : std::nullopt;
}

struct Placement {
    QUuid conversation;
    int position = 0; // among the conversation's messages
};
}

// The writer half: sends, and stops each run at once, so nothing but the save at sending can
// keep a message. Started by the test below as a child of this same program.
TEST(KilledWriterChild, SentMessages)
{
    const auto job = KilledWriter::assignment();
    if (!job)
        GTEST_SKIP() << "runs only as the child of a crash-safety test";
    PreferenceStore preferences;
    preferences.setValue(AgentEngine::Keys::smartRoutingEnabled, false);
    MemoryKeychainStore keychain; // no key: a run that does start asks no one
    MemoryNotificationCenter notifications;
    FakeSyncFolder sync;
    PreferenceStore::install(&preferences);
    KeychainStore::install(&keychain);
    NotificationCenter::install(&notifications);
    RoutingPreferenceStore routing;
    RoutingPreferenceStore::install(&routing);
    ConversationStore conversations(chatsFolder(job->path), &preferences, &sync);
    ConversationStore::install(&conversations);
    ModelMemoryStore memory(QDir(job->path).filePath(QStringLiteral("memory.json")));
    ModelMemoryStore::install(&memory);

    AgentEngine engine;
    for (qint64 number = job->firstVersion; KilledWriter::parentAlive(); ++number) {
        if (number % MessagesPerConversation == 0)
            engine.newChat();
        engine.send(messageText(number));
        ASSERT_EQ(engine.lastError(), std::nullopt);
        KilledWriter::reportSaved(number);
        engine.cancel();
        QCoreApplication::processEvents(); // the stopped runs end without writing
    }
}

TEST(SentMessagesCrashSafety, EverySentMessageOutlivesAKillAndNoSaveLeavesATemporaryFile)
{
    QTemporaryDir dir(QDir(TestSupport::processRoot()).filePath(QStringLiteral("sent-XXXXXX")));
    const QString chats = chatsFolder(dir.path());
    const unsigned seed = std::random_device()();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);

    QList<qint64> sent;
    int leftoversFound = 0;
    for (int round = 0; round < SentRounds; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        const QList<qint64> reported =
            KilledWriter::killDuringSaves("KilledWriterChild.SentMessages", dir.path(), round * KilledWriter::RoundStep, random);
        ASSERT_FALSE(reported.isEmpty());
        sent += reported;
        leftoversFound += int(QDir(chats).entryList({QStringLiteral("*.json.??????")}, QDir::Files).size());

        // The next start.
        PreferenceStore preferences;
        FakeSyncFolder sync;
        ConversationStore store(chats, &preferences, &sync);
        EXPECT_EQ(QDir(chats).entryList({QStringLiteral("*.json.*")}, QDir::Files | QDir::Hidden), QStringList());
        const QStringList files = QDir(chats).entryList({QStringLiteral("*.json")}, QDir::Files);
        ASSERT_EQ(store.savedConversations().size(), files.size()) << "a conversation file no longer loads";

        QHash<qint64, Placement> placed;
        for (const ConversationSummaryRef& listed : store.savedConversations()) {
            const std::optional<SavedConversation> whole = store.conversation(listed->id);
            ASSERT_TRUE(whole.has_value()) << "a listed conversation no longer reads";
            const SavedConversation& conversation = *whole;
            int position = 0;
            for (const ChatMessage& message : conversation.transcript) {
                if (const std::optional<qint64> number = messageNumber(message.text))
                    placed.insert(*number, Placement{conversation.id, position++});
            }
        }
        // Every message whose send returned, with the ones sent before it in its conversation.
        for (const qint64 number : sent) {
            ASSERT_TRUE(placed.contains(number)) << "lost message " << number;
            const Placement where = placed.value(number);
            EXPECT_EQ(where.position, int(number % MessagesPerConversation)) << "message " << number;
            if (number % MessagesPerConversation != 0 && sent.contains(number - 1)) {
                EXPECT_EQ(placed.value(number - 1).conversation, where.conversation) << "message " << number;
            }
        }
    }
    RecordProperty("leftovers_removed", leftoversFound);
}
