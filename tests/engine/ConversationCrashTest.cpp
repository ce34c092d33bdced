// A writer killed at any instant must leave every conversation file whole: the old version or
// the new one, never a torn file and never an older version than one it reported saved (once
// the store said its saves had landed).
#include "ConversationFixtures.h"
#include "TestSupport.h"
#include "engine/ConversationStore.h"
#include "platform/FakeSyncFolder.h"
#include "platform/PreferenceStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <random>
#include <unistd.h>

namespace {
const char* const FolderVariable = "QUORSPAN_CRASH_WRITER_FOLDER";
const char* const BaseVariable = "QUORSPAN_CRASH_WRITER_BASE";
const QByteArray SavedPrefix = "saved ";
constexpr int RewrittenConversations = 6;
constexpr qint64 RoundStep = 1000000; // versions of one run stay below the next run's

QUuid slotId(int slot)
{
    return QUuid::createUuidV5(QUuid(), QStringLiteral("crash-slot-%1").arg(slot));
}

qint64 versionOf(const SavedConversation& record) { return record.title.mid(1).toLongLong(); }
}

// The writer half: started by the test below as a child process of this same program.
TEST(ConversationCrashWriter, SavesUntilKilled)
{
    const QString folder = qEnvironmentVariable(FolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the child of the crash test";
    const qint64 base = qEnvironmentVariable(BaseVariable).toLongLong();
    PreferenceStore preferences;
    FakeSyncFolder sync;
    ConversationStore store(folder, &preferences, &sync);
    const QString padding(16 * 1024, QLatin1Char('x')); // larger files, wider windows to die in
    QByteArray unconfirmed;
    for (qint64 i = 0; i < 20000 && ::getppid() != 1; ++i) {
        SavedConversation record = ConversationFixtures::rich(int(i));
        // Rewrites of the same few conversations (each run starting at another one) and new ones.
        record.id = i % 3 == 2 ? QUuid::createUuid() : slotId(int((base / RoundStep + i) % RewrittenConversations));
        record.title = QStringLiteral("v%1").arg(base + i);
        record.transcript.first().text += padding;
        store.save(record);
        unconfirmed += SavedPrefix + record.id.toByteArray(QUuid::WithoutBraces) + ' ' + QByteArray::number(base + i)
            + '\n';
        // Saves go out in the background, several waiting at once (a rewrite may replace one that
        // waits); each batch is reported saved once the store says it has landed.
        if (i % 4 == 3) {
            store.flush();
            ASSERT_TRUE(store.lastError().isEmpty());
            ASSERT_EQ(::write(STDOUT_FILENO, unconfirmed.constData(), size_t(unconfirmed.size())), unconfirmed.size());
            unconfirmed.clear();
        }
    }
}

TEST(ConversationCrash, KilledWriterLeavesEveryFileWholeAndNoOlder)
{
    QTemporaryDir dir(QDir(TestSupport::processRoot()).filePath(QStringLiteral("crash-XXXXXX")));
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("Mirelo_Chats"));
    const QString childTemp = QDir(dir.path()).filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(childTemp)); // what a killed child leaves behind goes with `dir`

    const unsigned seed = std::random_device()();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> lifetimeUs(0, 40000);

    QHash<QUuid, qint64> confirmed; // the newest version each conversation was reported saved with
    for (qint64 round = 0; round < 12; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(FolderVariable), folder);
        environment.insert(QString::fromLatin1(BaseVariable), QString::number(round * RoundStep));
        environment.insert(QStringLiteral("TMPDIR"), childTemp);
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=ConversationCrashWriter.SavesUntilKilled")});
        ASSERT_TRUE(child.waitForStarted());

        // Let it save a new conversation as well as rewrites (every third save), then kill it a
        // random moment later: on a slow machine a fixed delay alone may never reach a new one.
        QByteArray output;
        QElapsedTimer waited;
        waited.start();
        while (output.count(SavedPrefix) < 3 && waited.elapsed() < 30000) {
            child.waitForReadyRead(50);
            output += child.readAllStandardOutput();
        }
        ASSERT_GE(output.count(SavedPrefix), 3) << child.readAllStandardError().toStdString();
        QThread::usleep(lifetimeUs(random));
        ASSERT_EQ(child.state(), QProcess::Running);
        child.kill();
        ASSERT_TRUE(child.waitForFinished(10000));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit);
        output += child.readAllStandardOutput();

        for (const QByteArray& line : output.split('\n')) {
            if (!line.startsWith(SavedPrefix))
                continue;
            const QList<QByteArray> parts = line.mid(SavedPrefix.size()).split(' ');
            ASSERT_EQ(parts.size(), 2);
            const QUuid id = QUuid::fromString(QLatin1String(parts[0]));
            confirmed[id] = std::max(confirmed.value(id), parts[1].toLongLong());
        }

        const QStringList files = QDir(folder).entryList({QStringLiteral("*.json")}, QDir::Files);
        const QList<SavedConversation> loaded = ConversationStore::decodeConversations(folder);
        ASSERT_EQ(loaded.size(), files.size()) << "a conversation file no longer loads";
        QHash<QUuid, qint64> onDisk;
        for (const SavedConversation& record : loaded)
            onDisk.insert(record.id, versionOf(record));
        for (auto it = confirmed.cbegin(); it != confirmed.cend(); ++it) {
            ASSERT_TRUE(onDisk.contains(it.key())) << "lost " << it.key().toString().toStdString();
            ASSERT_GE(onDisk.value(it.key()), it.value()) << "an older version came back";
        }
    }
    EXPECT_GT(confirmed.size(), RewrittenConversations);
}
