/*
 * Drives a ModelRecentsStore over a real JSON preferences file and checks its in-memory list, its
 * Qt item model and its stored form against each other. Every test gets its own temporary
 * directory through the fixture, records pairs or writes raw values under the store's key, then
 * usually restarts to see what a new store reads back. The item model stays under a consistency
 * tester throughout, so row signals are checked even where no assertion mentions them. The last
 * test reaches the same store from QML through the installed pointer.
 */
#include "TestSupport.h"

#include "platform/PreferenceStore.h"
#include "ui/models/ModelRecentsStore.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {
RecentModel pair(const char* provider, const char* model)
{
    return RecentModel{QString::fromLatin1(provider), QString::fromLatin1(model)};
}

// Spells out the stored keys, so a change of the on-disk shape fails here even if the store could
// still read back its own output.
QVariantMap storedMap(const char* provider, const char* model)
{
    return QVariantMap{{QStringLiteral("p"), QString::fromLatin1(provider)},
                       {QStringLiteral("m"), QString::fromLatin1(model)}};
}

// A preferences file on disk, and a recents store over it that can be "restarted": the next
// store reads a new preference store over the same file.
class RecentsFixture : public ::testing::Test {
protected:
    void SetUp() override { restart(); }

    void restart()
    {
        // Teardown runs from dependant to dependency: the tester watches the store's model, and
        // the store was given a raw pointer to the preference store. Replacing prefs first would
        // leave the old store pointing at a destroyed object.
        tester.reset();
        recents.reset();
        prefs = std::make_unique<JsonPreferenceStore>(QDir(dir.path()).filePath(QStringLiteral("prefs.json")));
        recents = std::make_unique<ModelRecentsStore>(prefs.get());
        // Fatal mode aborts the run as soon as the model's signals or indexes contradict each
        // other, rather than only logging it.
        tester = std::make_unique<QAbstractItemModelTester>(recents->recentModel(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    // A missing key reads as an empty list, so a write that never happened shows up as a wrong
    // size.
    QVariantList stored() const { return prefs->listValue(ModelRecentsStore::key).value_or(QVariantList()); }

    // Declared first so it is destroyed last: the directory is removed only after the stores using
    // the file inside it are gone.
    QTemporaryDir dir{QDir(TestSupport::processRoot()).filePath(QStringLiteral("recents-XXXXXX"))};
    std::unique_ptr<JsonPreferenceStore> prefs;
    std::unique_ptr<ModelRecentsStore> recents;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(RecentsFixture, RecordKeepsNewestFirstWithoutRepeatsAndSurvivesARestart)
{
    recents->record(QStringLiteral("openai"), QStringLiteral("gpt-4o"));
    recents->record(QStringLiteral("anthropic"), QStringLiteral("claude-sonnet-4-6"));
    recents->record(QStringLiteral("openrouter"), QStringLiteral("gpt-4o"));
    const QList<RecentModel> three{pair("openrouter", "gpt-4o"), pair("anthropic", "claude-sonnet-4-6"),
                                   pair("openai", "gpt-4o")};
    ASSERT_EQ(recents->recent(), three);
    // One model id under two providers: two entries with different ids.
    EXPECT_EQ(recents->recent().at(0).id(), QStringLiteral("openrouter|gpt-4o"));
    EXPECT_EQ(recents->recent().at(2).id(), QStringLiteral("openai|gpt-4o"));

    // The pair already at the front: same list, and the stored list is still rewritten.
    prefs->remove(ModelRecentsStore::key);
    QSignalSpy published(recents.get(), &ModelRecentsStore::recentChanged);
    recents->record(QStringLiteral("openrouter"), QStringLiteral("gpt-4o"));
    EXPECT_EQ(recents->recent(), three);
    EXPECT_EQ(published.count(), 1);
    EXPECT_EQ(stored().size(), 3);

    // A pair further down moves to the front; the list does not grow.
    recents->record(QStringLiteral("openai"), QStringLiteral("gpt-4o"));
    const QList<RecentModel> moved{pair("openai", "gpt-4o"), pair("openrouter", "gpt-4o"),
                                   pair("anthropic", "claude-sonnet-4-6")};
    EXPECT_EQ(recents->recent(), moved);
    EXPECT_EQ(stored(), (QVariantList{storedMap("openai", "gpt-4o"), storedMap("openrouter", "gpt-4o"),
                                      storedMap("anthropic", "claude-sonnet-4-6")}));

    restart();
    EXPECT_EQ(recents->recent(), moved);
    EXPECT_EQ(recents->recentModel()->rowCount(), 3);
}

TEST_F(RecentsFixture, ANinthPairDropsTheOldestRowByRowWithoutAReset)
{
    // Both spies belong to this store's model, so they are connected before the first record and
    // read before the restart replaces the store.
    QSignalSpy resets(recents->recentModel(), &QAbstractItemModel::modelReset);
    QSignalSpy removed(recents->recentModel(), &QAbstractItemModel::rowsRemoved);
    for (int i = 1; i <= 9; ++i)
        recents->record(QStringLiteral("openai"), QStringLiteral("model-%1").arg(i));
    ASSERT_EQ(recents->recent().size(), ModelRecentsStore::limit);
    EXPECT_EQ(recents->recent().first(), pair("openai", "model-9"));
    EXPECT_EQ(recents->recent().last(), pair("openai", "model-2"));
    EXPECT_EQ(stored().size(), 8);
    // The first eight records only add rows. The ninth drops model-1, the single removal, and
    // leaves model-9 down to model-2.
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(resets.count(), 0);

    QSignalSpy moves(recents->recentModel(), &QAbstractItemModel::rowsMoved);
    // model-5 sits at row 4 of 9, 8, 7, 6, 5, 4, 3, 2, and must reach row 0 as one move, not as a
    // removal and an insertion.
    recents->record(QStringLiteral("openai"), QStringLiteral("model-5"));
    EXPECT_EQ(moves.count(), 1);
    EXPECT_EQ(recents->recentModel()->data(recents->recentModel()->index(0), RecentModelList::IdRole),
              QVariant(QStringLiteral("openai|model-5")));
    EXPECT_EQ(resets.count(), 0);

    restart();
    EXPECT_EQ(recents->recent().size(), 8);
}

TEST_F(RecentsFixture, StoredShapesAsWrittenByOthers)
{
    QVariantList ten;
    for (int i = 0; i < 10; ++i)
        ten.append(QVariantMap{{QStringLiteral("p"), QStringLiteral("openai")},
                               {QStringLiteral("m"), QStringLiteral("m%1").arg(i)}});
    // The number sits under a key that is neither p nor m, yet it makes the whole list unreadable,
    // including the valid entry before it. An extra key holding a string, as in extraKey, is
    // tolerated.
    QVariantMap nonString = storedMap("openai", "gpt-4o");
    nonString.insert(QStringLiteral("at"), 3);
    QVariantMap extraKey = storedMap("groq", "llama");
    extraKey.insert(QStringLiteral("note"), QStringLiteral("ignored"));

    // Two degrees of strictness: a map lacking m loses only itself, while an element of the wrong
    // type, or a value that is no list, yields an empty result.
    const struct {
        const char* name;
        QVariant value;
        QList<RecentModel> expected;
    } cases[] = {
        {"a map missing m is skipped",
         QVariantList{storedMap("openai", "gpt-4o"), QVariantMap{{QStringLiteral("p"), QStringLiteral("groq")}},
                      extraKey},
         {pair("openai", "gpt-4o"), pair("groq", "llama")}},
        {"a number among the elements", QVariantList{storedMap("openai", "gpt-4o"), 7}, {}},
        {"a string among the elements", QVariantList{QStringLiteral("openai|gpt-4o"), storedMap("openai", "gpt-4o")},
         {}},
        {"a map with a non-string value", QVariantList{storedMap("groq", "llama"), nonString}, {}},
        {"repeats are kept on reading", QVariantList{storedMap("a", "x"), storedMap("a", "x")},
         {pair("a", "x"), pair("a", "x")}},
        {"not a list", QVariant(QStringLiteral("openai")), {}},
    };
    for (const auto& c : cases) {
        // Names the failing case in the output, since all cases share the same assertions.
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(prefs->setValue(ModelRecentsStore::key, c.value));
        restart();
        EXPECT_EQ(recents->recent(), c.expected);
    }

    ASSERT_TRUE(prefs->setValue(ModelRecentsStore::key, ten));
    restart();
    // Reading does not apply the limit; the list is cut only by the next record. Recording m9
    // moves it ahead of m0 to m8, and keeping eight leaves m9, m0, ... m6.
    EXPECT_EQ(recents->recent().size(), 10);
    recents->record(QStringLiteral("openai"), QStringLiteral("m9"));
    EXPECT_EQ(stored().size(), 8);
    EXPECT_EQ(recents->recent().first(), pair("openai", "m9"));
    EXPECT_EQ(recents->recent().last(), pair("openai", "m6"));
}

// Recording a pair must remove every earlier copy, not just the first one found: a, b, a becomes
// a, b.
TEST_F(RecentsFixture, RepeatedStoredPairsCollapseOnTheNextRecord)
{
    ASSERT_TRUE(prefs->setValue(ModelRecentsStore::key,
                                QVariantList{storedMap("a", "x"), storedMap("b", "y"), storedMap("a", "x")}));
    restart();
    recents->record(QStringLiteral("a"), QStringLiteral("x"));
    EXPECT_EQ(recents->recent(), (QList<RecentModel>{pair("a", "x"), pair("b", "y")}));
}
}

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>

// Pulls the statically linked QML module into the test binary. It stands at global scope because
// it declares external symbols, which would name something else inside the unnamed namespace.
Q_IMPORT_QML_PLUGIN(Quorspan_ModelsPlugin)

namespace {
// QML reaches the installed store, not a copy of its own, and never takes it over.
TEST_F(RecentsFixture, QmlSeesTheInstalledStore)
{
    ModelRecentsStore::install(recents.get());
    recents->record(QStringLiteral("openai"), QStringLiteral("gpt-4o"));
    {
        // The engine lives in an inner scope so that it is destroyed before the final checks. Had
        // it taken ownership of the store, it would have deleted it here, and the read of recents
        // below would touch freed memory.
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData("import QtQml\nimport Quorspan.Models\nQtObject {\n"
                          "    property int rows: ModelRecentsStore.recent.rowCount()\n"
                          "    function choose() { ModelRecentsStore.record(\"groq\", \"llama\") }\n}",
                          QUrl());
        std::unique_ptr<QObject> object(component.create());
        ASSERT_TRUE(object) << component.errorString().toStdString();
        // The binding was evaluated during create(), so it counts the one pair recorded from C++
        // beforehand.
        EXPECT_EQ(object->property("rows").toInt(), 1);
        QMetaObject::invokeMethod(object.get(), "choose");
    }
    EXPECT_EQ(recents->recent().first(), pair("groq", "llama"));
    // Clears the installed pointer while the store still exists, as the fixture destroys it right
    // after the test.
    ModelRecentsStore::install(nullptr);
}
}
