/*
 * Checks a string store kept in a JSON file: what setString changes stays in memory until a quiet
 * period ends or the store is destroyed, and only then reaches disk. Each test clears a directory
 * of its own, gives one store a block to live in, and reads the result through a second store on
 * the same path. The block matters, because leaving it runs the destructor, which writes whatever
 * is still pending.
 */
#include "platform/AtomicFile.h"
#include "platform/SceneStateStore.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {
QString freshScenePath(const char* name)
{
    const QString dir = QDir(TestSupport::processRoot()).filePath(QStringLiteral("scene-") + QLatin1String(name));
    // The directory is removed and not made again, so the first write to the returned path has to
    // create it.
    QDir(dir).removeRecursively();
    return QDir(dir).filePath(QStringLiteral("scene-state.json"));
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}

TEST(SceneStateStore, ChangesLandOnceAfterTheQuietPeriodAndSurviveARestart)
{
    const QString path = freshScenePath("debounce");
    {
        JsonSceneStateStore store(path, 40);
        store.setString("chat.draft", "H");
        store.setString("chat.draft", "Half a thought");
        EXPECT_TRUE(store.isWritePending());
        EXPECT_FALSE(QFileInfo::exists(path)); // nothing is written on each keystroke
        ASSERT_TRUE(TestSupport::spinUntil([&] { return !store.isWritePending(); }));
        EXPECT_EQ(store.writeCount(), 1);
        EXPECT_EQ(TestSupport::modeBits(path), 0600);

        store.setString("chat.draft", "Half a thought"); // unchanged: nothing to write
        EXPECT_FALSE(store.isWritePending());
    }
    JsonSceneStateStore reopened(path);
    EXPECT_EQ(reopened.string("chat.draft"), QStringLiteral("Half a thought"));
    EXPECT_EQ(reopened.string("absent"), QString());
}

TEST(SceneStateStore, PendingChangeIsWrittenAtQuit)
{
    const QString path = freshScenePath("quit");
    {
        // A quiet period of 60 seconds does not end inside this block, so the value read back
        // below must have been written by the destructor.
        JsonSceneStateStore store(path, 60'000);
        store.setString("chat.draft", "typed just before quitting");
        EXPECT_FALSE(QFileInfo::exists(path));
    }
    EXPECT_EQ(JsonSceneStateStore(path).string("chat.draft"), QStringLiteral("typed just before quitting"));
}

// A file that does not read, or holds a value that does not, is kept as it was before anything is
// written over it; the values that do read stay.
TEST(SceneStateStore, UndecodableFileIsKeptAsideNotOverwritten)
{
    const QByteArray oneBadValue = R"({"format":1,"values":{"chat.draft":{"string":"kept"},"other":{"int":"x"}}})";
    const struct {
        const char* name;
        QByteArray file;
        QString draft;
    } cases[] = {
        {"not JSON", "{ not json", QString()},
        {"one value that does not decode", oneBadValue, QStringLiteral("kept")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = freshScenePath("corrupt");
        ASSERT_TRUE(AtomicFile::write(path, c.file));
        {
            JsonSceneStateStore store(path, 60'000);
            EXPECT_EQ(store.string("chat.draft"), c.draft);
            store.setString("chat.draft", "new");
        }
        // freshScenePath empties the directory for each case, so a count of one means this case's
        // file was set aside a single time.
        const QStringList aside = QDir(QFileInfo(path).absolutePath()).entryList({QStringLiteral("*.damaged-*")});
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(bytesOf(QDir(QFileInfo(path).absolutePath()).filePath(aside.first())), c.file);
        EXPECT_EQ(JsonSceneStateStore(path).string("chat.draft"), QStringLiteral("new"));
    }
}
