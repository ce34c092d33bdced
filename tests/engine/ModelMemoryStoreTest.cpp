/*
 * Drives ModelMemoryStore against a real JSON file in a temporary folder, where text is kept per
 * pair of two strings. Tests change the store with setMemory, then check three views that have to
 * agree: the same instance, the raw bytes on disk, and a second store opened on the same path.
 * That second store can know only what reached the file, so it is the proof that a change was
 * written. The later tests cover a write that fails, a file that does not parse as expected and a
 * file that is missing.
 */
#include "engine/ModelMemoryStore.h"
#include "LogCapture.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class ModelMemoryStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir{QDir(TestSupport::processRoot()).filePath(QStringLiteral("memory-XXXXXX"))};
    // Built from `dir`, so it has to stay declared after it: members are initialised in
    // declaration order. A test may point it elsewhere, but only before it constructs its store.
    QString path = QDir(dir.path()).filePath(QStringLiteral("Mirelo_ModelMemory.json"));

    // A file that cannot be opened gives the same empty result as an empty one.
    QByteArray fileBytes(const QString& file) const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The file closes when `f` leaves scope, so the bytes are on disk before a store opened
    // afterwards reads them. A failed ASSERT here leaves only this helper, not the calling test.
    void put(const QByteArray& bytes) const
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Gives bare file names, so callers join them with `dir` again.
    QStringList asideFiles() const
    {
        return QDir(dir.path()).entryList({QStringLiteral("*.damaged-*")}, QDir::Files);
    }
};
}

TEST_F(ModelMemoryStoreTest, TextIsTrimmedAndCutToTwoThousandCharacters)
{
    const QString combining = QStringLiteral("e\u0301"); // one character, two code units
    struct Case {
        const char* name;
        QString text;
        QString stored;
    };
    // Trimming comes before the cut and is not repeated after it: 1999 letters plus " tail" is
    // 2004 characters, and the cut at 2000 leaves the space at the end. The combining case goes
    // from 4200 code units to 4000; a cut at 2000 code units would keep only 1000 characters.
    const QList<Case> cases = {
        {"trimmed at both ends", QStringLiteral(" \n\tBe brief.\r\n "), QStringLiteral("Be brief.")},
        {"long text keeps its first 2000", QString(2500, QLatin1Char('a')), QString(2000, QLatin1Char('a'))},
        {"a space as 2000th character stays",
         QString(1999, QLatin1Char('b')) + QStringLiteral(" tail"), QString(1999, QLatin1Char('b')) + QLatin1Char(' ')},
        {"characters, not code units", combining.repeated(2100), combining.repeated(2000)},
        {"only white space removes", QStringLiteral(" \n \t "), QString()},
    };
    ModelMemoryStore store(path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives the pair a text first, so the white space case has something to remove and cannot
        // pass on an empty store.
        store.setMemory(QStringLiteral("earlier"), QStringLiteral("openai"), QStringLiteral("gpt-4o"));
        EXPECT_TRUE(store.setMemory(c.text, QStringLiteral("openai"), QStringLiteral("gpt-4o")));
        EXPECT_EQ(store.memory(QStringLiteral("openai"), QStringLiteral("gpt-4o")), c.stored);
        EXPECT_EQ(store.hasMemory(QStringLiteral("openai"), QStringLiteral("gpt-4o")), !c.stored.isEmpty());
        EXPECT_EQ(ModelMemoryStore(path).memory(QStringLiteral("openai"), QStringLiteral("gpt-4o")), c.stored);
    }
}

TEST_F(ModelMemoryStoreTest, PairsAreKeptApartAndWrittenAsOnePrivateObject)
{
    ModelMemoryStore store(path);
    EXPECT_EQ(store.revision(), 0);
    EXPECT_TRUE(store.setMemory(QStringLiteral("Use metric."), QStringLiteral("openrouter"), QStringLiteral("m")));
    EXPECT_TRUE(store.setMemory(QStringLiteral("Answer in French."), QStringLiteral("groq"), QStringLiteral("m")));
    EXPECT_EQ(store.revision(), 2);
    // Removing a pair that has none still rewrites the file and counts as a change.
    EXPECT_TRUE(store.setMemory(QString(), QStringLiteral("groq"), QStringLiteral("other")));
    EXPECT_EQ(store.revision(), 3);

    const QJsonObject file = QJsonDocument::fromJson(fileBytes(path)).object();
    EXPECT_EQ(file, (QJsonObject{{QStringLiteral("openrouter::m"), QStringLiteral("Use metric.")},
                                 {QStringLiteral("groq::m"), QStringLiteral("Answer in French.")}}));
    EXPECT_EQ(TestSupport::modeBits(path), 0600);
    EXPECT_EQ(TestSupport::modeBits(dir.path()), 0700);

    ModelMemoryStore reopened(path);
    EXPECT_EQ(reopened.memory(QStringLiteral("groq"), QStringLiteral("m")), QStringLiteral("Answer in French."));
    EXPECT_FALSE(reopened.hasMemory(QStringLiteral("anthropic"), QStringLiteral("m")));
    // The revision counts an instance's own successful writes and is not stored in the file.
    EXPECT_EQ(reopened.revision(), 0);

    store.setMemory(QString(), QStringLiteral("openrouter"), QStringLiteral("m"));
    store.setMemory(QString(), QStringLiteral("groq"), QStringLiteral("m"));
    // Removing the last pair leaves an empty object, not a missing file.
    EXPECT_EQ(fileBytes(path), "{}");
}

TEST_F(ModelMemoryStoreTest, FailedWriteKeepsTheChangeForTheNextOne)
{
    // The folder the file belongs in is a plain file: nothing can be written there.
    const QString blocker = QDir(dir.path()).filePath(QStringLiteral("Documents"));
    path = QDir(blocker).filePath(QStringLiteral("Mirelo_ModelMemory.json"));
    QFile blockerFile(blocker);
    ASSERT_TRUE(blockerFile.open(QIODevice::WriteOnly));
    blockerFile.close();
    ModelMemoryStore store(path);
    LogCapture log;
    EXPECT_FALSE(store.setMemory(QStringLiteral("first"), QStringLiteral("a"), QStringLiteral("m")));
    EXPECT_EQ(store.memory(QStringLiteral("a"), QStringLiteral("m")), QStringLiteral("first"));
    // The text is readable from memory although the write failed, but the revision moves only when
    // a write succeeds.
    EXPECT_EQ(store.revision(), 0);
    EXPECT_TRUE(log.contains(QStringLiteral("persist failed: ")));

    ASSERT_TRUE(QFile::remove(blocker));
    // This write carries both pairs, so "first" lands along with "second", yet the revision is 1
    // because one write succeeded.
    EXPECT_TRUE(store.setMemory(QStringLiteral("second"), QStringLiteral("b"), QStringLiteral("m")));
    EXPECT_EQ(store.revision(), 1);
    EXPECT_EQ(ModelMemoryStore(path).memory(QStringLiteral("a"), QStringLiteral("m")), QStringLiteral("first"));
}

TEST_F(ModelMemoryStoreTest, UnreadableFileIsKeptAsideNotOverwritten)
{
    // Three kinds of damage: invalid JSON, valid JSON that is not an object, and an object whose
    // value is not a string.
    const QList<QByteArray> damaged = {
        "{\"openai::gpt-4o\": \"Be br", // cut short
        "[\"not an object\"]",
        "{\"openai::gpt-4o\": 42}",
    };
    for (const QByteArray& bytes : damaged) {
        SCOPED_TRACE(bytes.toStdString());
        // Clears what the previous round set aside, so the count of one below belongs to this
        // round.
        for (const QString& f : asideFiles())
            QFile::remove(QDir(dir.path()).filePath(f));
        put(bytes);
        ModelMemoryStore store(path);
        EXPECT_FALSE(store.hasMemory(QStringLiteral("openai"), QStringLiteral("gpt-4o")));
        EXPECT_EQ(fileBytes(path), bytes); // loading alone changes nothing

        // The first write moves the damaged bytes aside unchanged before the new file takes their
        // place.
        EXPECT_TRUE(store.setMemory(QStringLiteral("new"), QStringLiteral("x"), QStringLiteral("y")));
        const QStringList aside = asideFiles();
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(fileBytes(QDir(dir.path()).filePath(aside.first())), bytes);
        EXPECT_EQ(ModelMemoryStore(path).memory(QStringLiteral("x"), QStringLiteral("y")), QStringLiteral("new"));

        EXPECT_TRUE(store.setMemory(QStringLiteral("newer"), QStringLiteral("x"), QStringLiteral("y")));
        EXPECT_EQ(asideFiles().size(), 1); // a readable file is simply replaced
    }
}

TEST_F(ModelMemoryStoreTest, MissingFileStartsEmptyAndLeavesNothingAside)
{
    ModelMemoryStore store(path);
    EXPECT_FALSE(store.hasMemory(QStringLiteral("a"), QStringLiteral("b")));
    EXPECT_EQ(store.memory(QStringLiteral("a"), QStringLiteral("b")), QString());
    EXPECT_TRUE(store.setMemory(QStringLiteral("t"), QStringLiteral("a"), QStringLiteral("b")));
    // Only an existing file that cannot be used is set aside; a first write with no file before it
    // leaves no extra one.
    EXPECT_TRUE(asideFiles().isEmpty());
}
