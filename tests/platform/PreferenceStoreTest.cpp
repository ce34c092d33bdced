/*
 * Tests PreferenceStore, which holds typed values in memory, and JsonPreferenceStore, which keeps
 * them in a JSON file. Persistence is checked by opening a second store on the same path and
 * reading through the typed getters. The damage cases write a broken file by hand first, then
 * check what was loaded, what is reported as lost and where the original bytes were kept. Each
 * works in its own folder, since kept copies are files beside the original.
 */
#include "platform/AppPaths.h"
#include "platform/PreferenceStore.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {
// Clears whatever an earlier run or loop pass left, kept copies included, and returns a path whose
// folder does not exist. A test that writes the file by hand must therefore create the folder
// first.
QString freshPreferencesPath(const char* name)
{
    const QString dir = QDir(TestSupport::processRoot()).filePath(QStringLiteral("prefs-") + QLatin1String(name));
    QDir(dir).removeRecursively();
    return QDir(dir).filePath(QStringLiteral("preferences.json"));
}
}

TEST(PreferenceStore, EveryValueTypeSurvivesARestart)
{
    const QString path = freshPreferencesPath("types");
    const QVariantMap nested{{QStringLiteral("count"), 3}, {QStringLiteral("names"), QStringList{"a", "b"}}};
    {
        JsonPreferenceStore store(path);
        store.setValue("flag", true);
        store.setValue("count", 42);
        // This is 2^53 + 1; a trip through a double would bring back 9007199254740992.
        store.setValue("big", qint64(9007199254740993LL)); // not representable as a double
        store.setValue("ratio", 0.25);
        store.setValue("name", QStringLiteral("Grüße"));
        // The length is given because the data starts with a zero byte, which would otherwise end
        // it at once.
        store.setValue("blob", QByteArray("\x00\x01\xff", 3));
        store.setValue("list", QVariantList{1, QStringLiteral("two"), false});
        store.setValue("map", nested);
    }
    JsonPreferenceStore reopened(path);
    EXPECT_EQ(reopened.boolValue("flag"), true);
    EXPECT_EQ(reopened.intValue("count"), 42);
    EXPECT_EQ(reopened.intValue("big"), 9007199254740993LL);
    EXPECT_EQ(reopened.doubleValue("ratio"), 0.25);
    EXPECT_EQ(reopened.stringValue("name"), QStringLiteral("Grüße"));
    EXPECT_EQ(reopened.bytesValue("blob"), QByteArray("\x00\x01\xff", 3));
    // Integers come back as 64-bit whatever width they were stored with, hence qint64(1) for the
    // plain 1 written above.
    EXPECT_EQ(reopened.listValue("list"), (QVariantList{qint64(1), QStringLiteral("two"), false}));
    const auto map = reopened.mapValue("map");
    ASSERT_TRUE(map.has_value());
    EXPECT_EQ(map->value("count").toLongLong(), 3);
    EXPECT_EQ(map->value("count").metaType().id(), QMetaType::LongLong);
    EXPECT_EQ(map->value("names").toList().size(), 2);
    EXPECT_EQ(TestSupport::modeBits(path), 0600);
}

TEST(PreferenceStore, TypedReadsOfAnotherTypeAreAbsent)
{
    PreferenceStore store;
    store.setValue("flag", 1);
    store.setValue("text", QStringLiteral("true"));
    // Typed reads do not convert: neither the integer 1 nor the text "true" counts as a Bool.
    EXPECT_FALSE(store.boolValue("flag").has_value());
    EXPECT_FALSE(store.boolValue("text").has_value());
    EXPECT_FALSE(store.intValue("text").has_value());
    EXPECT_EQ(store.doubleValue("flag"), 1.0); // an integer is also a number
    EXPECT_FALSE(store.boolValue("missing").has_value());
    store.setValue("mixed", QVariantList{QStringLiteral("a"), 2});
    // One element of another type makes the whole list absent; it is not cut down to the strings.
    EXPECT_FALSE(store.stringListValue("mixed").has_value());
    // A type the store cannot hold is refused with false, and the key is not created.
    EXPECT_FALSE(store.setValue("unsupported", QVariant::fromValue(QDir())));
    EXPECT_FALSE(store.contains("unsupported"));
}

TEST(PreferenceStore, OneChangeSignalPerKeyChange)
{
    PreferenceStore store;
    QSignalSpy spy(&store, &PreferenceStore::changed);
    store.setValue("a", 1);
    store.setValue("b", 2);
    store.remove("a");
    store.remove("never-set"); // nothing changed, nothing announced
    // Two sets and one effective removal; the first argument of each signal is the key.
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy.at(0).at(0).toString(), "a");
    EXPECT_EQ(spy.at(1).at(0).toString(), "b");
    EXPECT_EQ(spy.at(2).at(0).toString(), "a");
}

TEST(PreferenceStore, CorruptFileIsKeptAsideAndTheStoreStartsEmpty)
{
    const QString path = freshPreferencesPath("corrupt");
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Cut off inside a string, so the text is not valid JSON and no single value can be rescued.
    const QByteArray damaged = "{\"format\":1,\"values\":{\"a\":{\"int\":\"4";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    JsonPreferenceStore store(path);
    EXPECT_TRUE(store.keys().isEmpty());
    EXPECT_TRUE(store.loadLoss().wholeFile);
    // With the whole file lost, nobody can tell which keys it held, so every key counts as
    // possibly lost.
    EXPECT_TRUE(store.lostValueOf("any key at all"));
    ASSERT_FALSE(store.movedAsidePath().isEmpty());
    EXPECT_EQ(store.loadLoss().keptAsidePath, store.movedAsidePath());
    QFile kept(store.movedAsidePath());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged);

    store.setValue("fresh", true); // writing afterwards never touches the kept copy
    // The first store is still alive here, so the value must already be on disk when setValue
    // returns, not only at destruction.
    JsonPreferenceStore reopened(path);
    EXPECT_EQ(reopened.boolValue("fresh"), true);
}

// One value that does not decode costs that value alone: the rest loads, the file as it was is
// kept aside (so the value stays with its key), and the file is written again without it.
TEST(PreferenceStore, AValueThatDoesNotDecodeIsLeftOutAlone)
{
    const struct {
        const char* name;
        const char* value;
    } cases[] = {
        {"an integer that is no number", R"({"int":"notanumber"})"},
        {"bytes that are not base64", R"({"bytes":"!!!"})"},
        {"an unknown tag", R"({"date":"2020"})"},
        {"a list with one bad element", R"({"list":[{"bool":true},{"int":"12x"}]})"},
        {"two tags in one value", R"({"bool":true,"int":"1"})"},
        {"not an object", R"(true)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = freshPreferencesPath("one-bad-value");
        QDir().mkpath(QFileInfo(path).absolutePath());
        // The bad value sits between two good ones, so loading has to carry on past it and not
        // merely stop there.
        const QByteArray written = QByteArray(R"({"format":1,"values":{"hasCompletedOnboarding":{"bool":true},"bad":)")
            + c.value + R"(,"customBaseURL":{"string":"http://127.0.0.1:8080/v1"}}})";
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(written);
        }
        {
            JsonPreferenceStore store(path);
            // Keys are listed in sorted order, not in the order of the file.
            EXPECT_EQ(store.keys(), (QStringList{"customBaseURL", "hasCompletedOnboarding"}));
            EXPECT_EQ(store.boolValue("hasCompletedOnboarding"), true);
            EXPECT_EQ(store.stringValue("customBaseURL"), QStringLiteral("http://127.0.0.1:8080/v1"));
            EXPECT_FALSE(store.loadLoss().wholeFile);
            EXPECT_EQ(store.loadLoss().droppedKeys, QStringList{"bad"});
            EXPECT_TRUE(store.lostValueOf("bad"));
            EXPECT_FALSE(store.lostValueOf("customBaseURL"));
            // This path is set only when the whole file was given up; for a partial loss the copy
            // is found through loadLoss().
            EXPECT_TRUE(store.movedAsidePath().isEmpty());
            QFile kept(store.loadLoss().keptAsidePath);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), written);
            EXPECT_EQ(TestSupport::modeBits(kept.fileName()), 0600);
        }
        // Written again without the value: the next start reads it whole and keeps no second copy.
        JsonPreferenceStore reopened(path);
        EXPECT_EQ(reopened.keys(), (QStringList{"customBaseURL", "hasCompletedOnboarding"}));
        EXPECT_TRUE(reopened.loadLoss().droppedKeys.isEmpty());
        EXPECT_TRUE(reopened.loadLoss().keptAsidePath.isEmpty());
        // The rewritten preferences file and the single kept copy; a third file would mean that
        // reopening had kept another.
        EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files).size(), 2);
    }
    // A top level that is not an object, a format other than 1 and values that are not an object
    // each reject the whole document, unlike a single bad value.
    EXPECT_FALSE(PreferenceStore::fromJson(R"([1,2])").has_value());
    EXPECT_FALSE(PreferenceStore::fromJson(R"({"format":2,"values":{}})").has_value());
    EXPECT_FALSE(PreferenceStore::fromJson(R"({"format":1,"values":[]})").has_value());
}
