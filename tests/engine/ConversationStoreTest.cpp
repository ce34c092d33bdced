/*
 * Runs ConversationStore against real files in the folder `local`. Some tests save through a store
 * and then inspect the files or a reopened store; others put files in place first and check what a
 * load makes of them. The store's list holds sorted summaries, while conversation() gives the
 * whole record. A save shows in the list at once but reaches the disk later, so tests call flush()
 * or saveAndWait(), or spin the event loop until no write is pending, before they rely on its
 * outcome.
 */
#include "ConversationStoreFixture.h"
#include "LogCapture.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <sys/stat.h>

using namespace ConversationFixtures;

// Round trip of 40 records: the list is checked while writes may still be pending, then a second
// store has to rebuild the same records and the same order from the files alone.
TEST_F(ConversationStoreFixture, ManyConversationsSurviveASaveAndALoad)
{
    auto store = open();
    QList<SavedConversation> written;
    for (int n = 1; n <= 40; ++n) {
        written.append(rich(n));
        store->save(written.last());
    }
    // Compared before flush() on purpose: the list has to be complete and sorted without waiting
    // for the disk.
    EXPECT_EQ(values(store->savedConversations()), summariesOf(ConversationStore::sorted(written)));
    // The second store knows nothing of the first one's queue, so the writes must be finished
    // before it opens.
    store->flush();
    EXPECT_TRUE(store->lastError().isEmpty());

    auto reopened = open();
    ASSERT_EQ(reopened->savedConversations().size(), 40);
    for (const SavedConversation& record : written) {
        const auto loaded = reopened->conversation(record.id);
        ASSERT_TRUE(loaded.has_value());
        EXPECT_EQ(*loaded, record);
    }
    EXPECT_EQ(titles(reopened->savedConversations()), titles(ConversationStore::sorted(written)));

    const QString name = ConversationStore::fileName(written.first().id);
    // QUuid prints its hex digits in lower case, so the upper-casing is part of the file name
    // format: 36 characters of id, then ".json" in lower case.
    EXPECT_EQ(name, written.first().id.toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".json"));
    EXPECT_EQ(jsonFiles(local).size(), 40);
    // Only the owner may read or write a conversation (0600) or enter the folder (0700).
    EXPECT_EQ(TestSupport::modeBits(QDir(local).filePath(name)), 0600);
    EXPECT_EQ(TestSupport::modeBits(local), 0700);
}

// Pins the sort keys in order: unarchived before archived, pinned before unpinned, later pin time
// first, later date first, and finally the order the records came in. The sort therefore has to be
// stable.
TEST(ConversationStoreSort, ArchivedLastPinnedFirstNewestFirst)
{
    struct Case {
        const char* name;
        // The input order matters in the tie case: three records dated at(5) have no key that
        // differs, so "first", "second", "third" must come out as they went in.
        QList<SavedConversation> records; // in their previous order
        QStringList expected;
    };
    // A pinned record without a pin time is ranked by its date: dated at(15), it goes before one
    // pinned at(10) whose own date is only at(1). Pinning also counts among archived records,
    // where "a pin" at(0) leads "a new" at(2), but it never lifts an archived record above a plain
    // one.
    const QList<Case> cases = {
        {"newest first", {make("old", at(1)), make("new", at(2))}, {"new", "old"}},
        {"pinned before newer unpinned", {make("recent", at(9)), make("pin", at(1), true)}, {"pin", "recent"}},
        {"pinned by pin time, not date",
         {make("pinned early", at(9), true, at(10)), make("pinned late", at(1), true, at(20))},
         {"pinned late", "pinned early"}},
        {"pinned without pin time uses its date",
         {make("pin at 10", at(1), true, at(10)), make("no pin time", at(15), true)},
         {"no pin time", "pin at 10"}},
        {"equal pin keys fall back to date",
         {make("older", at(1), true, at(50)), make("newer", at(2), true, at(50))},
         {"newer", "older"}},
        {"archived pinned after every unarchived one",
         {make("archived pin", at(99), true, at(99), true), make("plain", at(1))},
         {"plain", "archived pin"}},
        {"archived ones ordered among themselves",
         {make("a old", at(1), false, {}, true), make("a pin", at(0), true, {}, true),
          make("a new", at(2), false, {}, true)},
         {"a pin", "a new", "a old"}},
        {"ties keep their order", {make("first", at(5)), make("second", at(5)), make("third", at(5))},
         {"first", "second", "third"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList got;
        for (const SavedConversation& r : ConversationStore::sorted(c.records))
            got.append(r.title);
        EXPECT_EQ(got, c.expected);
    }
}

// Follows the list through inserts and a replacement, then checks how pinned and archived records
// are divided among the filtered lists.
TEST_F(ConversationStoreFixture, SaveInsertsReplacesAndPutsANewRecordFirstOnATie)
{
    auto store = open();
    const SavedConversation a = make("a", at(5));
    const SavedConversation b = make("b", at(5));
    store->save(a);
    // Both records are dated at(5), so no sort key separates them. A new record goes in ahead of
    // its equals, which turns [a] into [b, a].
    store->save(b);
    EXPECT_EQ(titles(store->savedConversations()), (QStringList{"b", "a"}));

    SavedConversation renamed = a;
    renamed.title = QStringLiteral("a renamed");
    store->save(renamed); // replaced in place: the tie keeps b first
    EXPECT_EQ(titles(store->savedConversations()), (QStringList{"b", "a renamed"}));

    store->save(make("older", at(1)));
    store->save(make("newest", at(9)));
    EXPECT_EQ(titles(store->savedConversations()), (QStringList{"newest", "b", "a renamed", "older"}));
    store->flush();
    // Five saves leave four files, because the renamed record keeps its id and the file is named
    // after the id, not the title.
    EXPECT_EQ(jsonFiles(local).size(), 4);

    const auto pinned = make("pinned", at(0), true);
    // Pinned and archived at once: archiving wins, so it is missing from the pinned list and comes
    // last in the full list despite the latest date, at(99).
    const auto archived = make("archived", at(99), true, {}, true);
    store->save(pinned);
    store->save(archived);
    EXPECT_EQ(titles(store->pinnedConversations()), QStringList{"pinned"});
    EXPECT_EQ(titles(store->recentConversations()), (QStringList{"newest", "b", "a renamed", "older"}));
    EXPECT_EQ(titles(store->archivedConversations()), QStringList{"archived"});
    EXPECT_EQ(titles(store->savedConversations()).last(), QStringLiteral("archived"));
}

// Fills the folder with one good record among entries a load has to pass over. Skipping them must
// leave no log message and no error, since a stray file is not a failure.
TEST_F(ConversationStoreFixture, OnlyReadableLowerCaseJsonFilesAreLoadedSilently)
{
    const SavedConversation valid = rich(3);
    putRecord(local, valid);
    put(QDir(local).filePath(QStringLiteral("notes.txt")), "hello");
    // The content is a valid record, so the upper-case suffix is the one thing that keeps it out.
    put(QDir(local).filePath(QStringLiteral("CHAT.JSON")), QJsonDocument(rich(4).toJson()).toJson());
    put(QDir(local).filePath(QStringLiteral("empty.json")), "");
    // This parses as JSON, but its title is a number, so it is the conversion to a record that has
    // to refuse it.
    put(QDir(local).filePath(QStringLiteral("broken.json")), R"({"title": 5})");
    put(QDir(local).filePath(QStringLiteral("array.json")), "[1, 2]");
    QDir().mkpath(QDir(local).filePath(QStringLiteral("folder.json")));
    // Opening a pipe waits for a writer that never comes: it must not even be opened.
    ASSERT_EQ(::mkfifo(QFile::encodeName(QDir(local).filePath(QStringLiteral("pipe.json"))).constData(), 0600), 0);

    // Started before the store opens, or messages from the load itself would be missed.
    LogCapture log;
    auto store = open();
    ASSERT_EQ(store->savedConversations().size(), 1);
    EXPECT_EQ(*store->savedConversations().first(), ConversationSummary::of(valid));
    // Comparing the optional with a plain record is false when it is empty, so a failed lookup
    // fails the check without being dereferenced.
    EXPECT_EQ(store->conversation(valid.id), valid);
    EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(store->lastError().isEmpty());
}

// A record that lacks its "id" field takes the id from its file name. Since saves also name the
// file after the id, an edit goes back to the same file and a delete finds it.
TEST_F(ConversationStoreFixture, FileWithoutIdTakesItsNameAndLeavesOneFile)
{
    const QUuid id = QUuid::fromString(QStringLiteral("0D5E1C3A-7B2F-4C61-9E8D-2A4B6C8E0F13"));
    QJsonObject record = make("no id", at(7)).toJson();
    record.remove(QStringLiteral("id"));
    put(fileIn(local, id), QJsonDocument(record).toJson());

    auto store = open();
    ASSERT_EQ(store->savedConversations().size(), 1);
    EXPECT_EQ(store->savedConversations().first()->id, id);
    store->loadAll(); // the same id on every read, so no copies pile up
    ASSERT_EQ(store->savedConversations().size(), 1);
    EXPECT_EQ(store->savedConversations().first()->id, id);

    SavedConversation edited = *store->conversation(id);
    edited.title = QStringLiteral("edited");
    ASSERT_TRUE(store->saveAndWait(edited));
    // Had the load made up an id, the save would have written a second file next to the first.
    EXPECT_EQ(jsonFiles(local), QStringList{ConversationStore::fileName(id)});
    EXPECT_EQ(open()->conversation(id)->title, QStringLiteral("edited"));

    store->remove(id);
    // There is no flush between remove() and these checks: the list entry and the file are both
    // expected to be gone when it returns.
    EXPECT_TRUE(store->savedConversations().isEmpty());
    EXPECT_TRUE(jsonFiles(local).isEmpty());
    EXPECT_TRUE(open()->savedConversations().isEmpty());
}

// The name "imported.json" holds no id to take. Two separate stores must still agree on one, so an
// id drawn at random on each load would fail here.
TEST_F(ConversationStoreFixture, FileWithoutIdUnderAnotherNameKeepsOneStableId)
{
    QJsonObject record = make("hand made", at(7)).toJson();
    record.remove(QStringLiteral("id"));
    put(QDir(local).filePath(QStringLiteral("imported.json")), QJsonDocument(record).toJson());
    auto first = open();
    auto second = open();
    ASSERT_EQ(first->savedConversations().size(), 1);
    EXPECT_EQ(first->savedConversations().first()->id, second->savedConversations().first()->id);
    // The whole record has to be found by that id even though the file is not named as fileName()
    // would name it.
    EXPECT_EQ(first->conversation(first->savedConversations().first()->id)->title, QStringLiteral("hand made"));
}

// Makes a save fail in two ways and follows it through: the record is listed at once, taken back
// when the failure arrives, and listed again when a later save succeeds.
TEST_F(ConversationStoreFixture, ALocalWriteFailureIsReportedAndTheListKeepsWhatTheFilesHold)
{
    struct Case {
        const char* name;
        std::function<void(const QString& folder, const QUuid& id)> block;
        std::function<void(const QString& folder, const QUuid& id)> unblock;
        QString logged;
    };
    // Each case has a pair of steps that set up and clear an obstacle, plus the log text that
    // tells which stage failed. The second case puts a folder at the record's own path, which a
    // file cannot replace.
    const QList<Case> cases = {
        {"folder cannot be made",
         [](const QString& folder, const QUuid&) {
             // This deletes the file of "kept" along with the folder, yet "kept" is still expected
             // in the list afterwards: a failed save withdraws its own record and leaves the
             // others listed.
             QDir(folder).removeRecursively();
             put(folder, "a file where the folder belongs");
         },
         [](const QString& folder, const QUuid&) { QFile::remove(folder); },
         QStringLiteral("createDirectory failed: ")},
        {"file cannot be replaced",
         [](const QString& folder, const QUuid& id) { QDir().mkpath(fileIn(folder, id)); },
         [](const QString& folder, const QUuid& id) { QDir().rmdir(fileIn(folder, id)); },
         QStringLiteral("save failed: ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case saved, so that both cases begin with "kept" as the single
        // record.
        QDir(local).removeRecursively();
        auto store = open();
        const SavedConversation kept = make("kept", at(1));
        ASSERT_TRUE(store->saveAndWait(kept));
        const SavedConversation record = make("new", at(2));
        c.block(local, record.id);

        LogCapture log;
        // Attached after the successful save of "kept", so the count of one below belongs to the
        // failing save.
        QSignalSpy errorChanged(store.get(), &ConversationStore::lastErrorChanged);
        store->save(record);
        EXPECT_EQ(titles(store->savedConversations()), (QStringList{"new", "kept"})); // shown while it is written
        // The failure comes back through the event loop, and the list is as the files have it.
        ASSERT_TRUE(TestSupport::spinUntil([&] { return !store->hasPendingWrites(); }));
        EXPECT_EQ(errorChanged.count(), 1);
        EXPECT_EQ(store->lastError(), QStringLiteral("Could not save chat."));
        EXPECT_EQ(titles(store->savedConversations()), QStringList{"kept"});
        EXPECT_FALSE(store->conversation(record.id).has_value());
        EXPECT_TRUE(log.contains(c.logged)) << log.messages().join(QLatin1Char('\n')).toStdString();
        // The waiting form says so itself, as does a flush.
        EXPECT_FALSE(store->saveAndWait(record));
        store->save(record);
        // No event loop runs between save() and the checks below, so flush() itself has to bring
        // in the failure, set the error and correct the list.
        store->flush();
        EXPECT_EQ(store->lastError(), QStringLiteral("Could not save chat."));
        EXPECT_EQ(titles(store->savedConversations()), QStringList{"kept"});

        c.unblock(local, record.id);
        EXPECT_TRUE(store->saveAndWait(record));
        // The next save that succeeds clears the error; nothing else in the test resets it.
        EXPECT_TRUE(store->lastError().isEmpty());
        EXPECT_EQ(titles(store->savedConversations()), (QStringList{"new", "kept"}));
    }
}

// Removing an id the store does not hold must not emit a list change, since listeners would
// refresh for nothing.
TEST_F(ConversationStoreFixture, DeletingAnUnknownIdChangesNothing)
{
    auto store = open();
    ASSERT_TRUE(store->saveAndWait(make("one", at(1))));
    QSignalSpy listChanged(store.get(), &ConversationStore::savedConversationsChanged);
    store->remove(QUuid::createUuid());
    EXPECT_EQ(listChanged.count(), 0);
    EXPECT_EQ(store->savedConversations().size(), 1);
    EXPECT_EQ(jsonFiles(local).size(), 1);
}

// The folder does not exist beforehand, so the load has to create it, with owner-only access from
// the start.
TEST_F(ConversationStoreFixture, FirstLoadMakesAPrivateEmptyFolder)
{
    ASSERT_FALSE(QFileInfo::exists(local));
    auto store = open();
    EXPECT_TRUE(store->savedConversations().isEmpty());
    EXPECT_TRUE(QFileInfo(local).isDir());
    EXPECT_EQ(TestSupport::modeBits(local), 0700);
}

// Checks that a reload opens just the files that differ from the last load. It covers a file left
// alone, one edited in place, one replaced whole, one deleted and one added, then two reloads with
// no change at all.
TEST_F(ConversationStoreFixture, ALoadReadsAgainOnlyTheFilesChangedSinceTheLastOne)
{
    const SavedConversation kept = rich(1);
    const SavedConversation edited = rich(2);
    const SavedConversation replaced = rich(3);
    const SavedConversation gone = rich(4);
    for (const SavedConversation& c : {kept, edited, replaced, gone})
        putRecord(local, c);
    auto store = open();
    // `listed` counts the conversation files found, and `read` those whose content was actually
    // loaded. On a first load they are equal.
    EXPECT_EQ(store->lastLoadCounts().listed, 4);
    EXPECT_EQ(store->lastLoadCounts().read, 4);
    const ConversationSummaryRef keptBefore = store->summary(kept.id);
    ASSERT_TRUE(keptBefore);

    // Rewritten in place to the same size, its modification time put back as it was.
    const QString editedPath = fileIn(local, edited.id);
    // Remembered so that it can be put back after the edit. With size and modification time both
    // unchanged, a store that compared only those two would miss the new title.
    const QDateTime editedTime = QFileInfo(editedPath).lastModified();
    SavedConversation sameSize = edited;
    sameSize.title = QStringLiteral("Chat X"); // "Chat 2" before: as many bytes
    {
        // ReadWrite does not truncate, so the new text overwrites the old in the same file. A
        // shorter text would leave the old tail behind, and the size comparison below would catch
        // it.
        QFile file(editedPath);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.write(QJsonDocument(sameSize.toJson()).toJson(QJsonDocument::Compact)) == file.size());
        // Done after the write, because writing moves the modification time.
        ASSERT_TRUE(file.setFileTime(editedTime, QFileDevice::FileModificationTime));
    }
    ASSERT_EQ(QFileInfo(editedPath).lastModified(), editedTime);
    // Replaced whole, as a save or a sync client does.
    SavedConversation newer = replaced;
    newer.title = QStringLiteral("Replaced");
    newer.date = replaced.date.addSecs(60);
    ASSERT_TRUE(AtomicFile::write(fileIn(local, replaced.id), QJsonDocument(newer.toJson()).toJson()));
    QFile::remove(fileIn(local, gone.id));
    const SavedConversation added = rich(5);
    putRecord(local, added);

    QSignalSpy changed(store.get(), &ConversationStore::savedConversationsChanged);
    store->loadAll();
    // Still four, as `gone` left and `added` came: a changed folder need not show in the count of
    // files.
    EXPECT_EQ(store->lastLoadCounts().listed, 4);
    EXPECT_EQ(store->lastLoadCounts().read, 3); // edited, replaced, added
    EXPECT_EQ(store->summary(kept.id), keptBefore); // the very summary of the last load
    EXPECT_EQ(store->summary(edited.id)->title, QStringLiteral("Chat X"));
    EXPECT_EQ(store->conversation(edited.id), sameSize);
    EXPECT_EQ(store->conversation(replaced.id), newer);
    EXPECT_FALSE(store->summary(gone.id));
    EXPECT_TRUE(store->summary(added.id));
    // An edit, a replacement, a deletion and an addition are published together as one change.
    EXPECT_EQ(changed.count(), 1);

    // Nothing changed: nothing is read, and the list is not published again.
    store->loadAll();
    EXPECT_EQ(store->lastLoadCounts().read, 0);
    // The background load must take the same shortcut as loadAll(): nothing read and nothing
    // published.
    store->loadAllInBackground();
    ASSERT_TRUE(TestSupport::spinUntil([&] { return !store->isLoadingInBackground(); }));
    EXPECT_EQ(store->lastLoadCounts().read, 0);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(store->summary(kept.id), keptBefore);
}

// Listing needs only a record's own fields, so damage inside a message goes unnoticed until
// conversation() reads the file whole. The entry then leaves the list, but the file stays.
TEST_F(ConversationStoreFixture, AListedConversationWhoseMessagesDoNotReadLeavesTheListWhenOpened)
{
    const SavedConversation good = rich(1);
    putRecord(local, good);
    // Its own fields read, so it is listed; a message without "toolEvents" makes the whole
    // record unreadable, which shows only when it is read whole.
    SavedConversation damaged = rich(2);
    QJsonObject json = damaged.toJson();
    // QJson values are copies, so each changed level has to be put back into its parent: the
    // message into the transcript, then the transcript into the record.
    QJsonArray transcript = json.value(QStringLiteral("transcript")).toArray();
    QJsonObject message = transcript.first().toObject();
    message.remove(QStringLiteral("toolEvents"));
    transcript.replace(0, message);
    json.insert(QStringLiteral("transcript"), transcript);
    const QByteArray damagedBytes = QJsonDocument(json).toJson();
    put(fileIn(local, damaged.id), damagedBytes);

    auto store = open();
    EXPECT_EQ(titles(store->savedConversations()), (QStringList{"Chat 2", "Chat 1"}));
    QSignalSpy changed(store.get(), &ConversationStore::savedConversationsChanged);
    EXPECT_FALSE(store->conversation(damaged.id).has_value());
    EXPECT_EQ(titles(store->savedConversations()), QStringList{"Chat 1"});
    // A plain lookup can therefore change the list and emit the signal, which callers of
    // conversation() have to expect.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(bytesOf(fileIn(local, damaged.id)), damagedBytes); // left as it was
    EXPECT_EQ(store->conversation(good.id), good);
}

// Covers the race between the background read begun by the constructor and a caller who wants the
// list before the event loop has run.
TEST_F(ConversationStoreFixture, MakingTheStoreReadsInTheBackgroundAndTheFirstReaderWaits)
{
    for (int n = 1; n <= 30; ++n)
        putRecord(local, rich(n));
    // Constructed directly rather than through open(), so the test sees the store at its earliest
    // state.
    ConversationStore store(local, &preferences, &sync);
    // No event loop has run: the list is still being read, and asking for it waits for it.
    EXPECT_FALSE(store.isLoaded());
    EXPECT_EQ(store.savedConversations().size(), 30);
    EXPECT_TRUE(store.isLoaded());
    // The read's own delivery, when the event loop comes round, publishes nothing again.
    QSignalSpy changed(&store, &ConversationStore::savedConversationsChanged);
    // Waits for the sync folder lookup as well as the read, so that neither can still publish
    // something after the count is checked.
    ASSERT_TRUE(TestSupport::spinUntil([&] { return !store.isLoadingInBackground() && !store.isLookingUp(); }));
    // The waiting reader has already taken the result, so its later delivery must be recognised as
    // old news.
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(store.savedConversations().size(), 30);
}
