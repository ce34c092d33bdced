/*
 * Tests how the store works with a second folder, `cloud`, which it mirrors when the sync
 * preference is on and a sync folder is present. A load merges both folders by date into the local
 * one, saves and deletes go to both, and switching sync on merges first and then copies the result
 * to the cloud. The folder's path is set on `sync`, and the store notices a change through the
 * event loop, so tests spin until the lookup is done. The local folder decides whether a save
 * succeeded.
 */
#include "ConversationStoreFixture.h"
#include "LogCapture.h"

using namespace ConversationFixtures;

namespace {
class ConversationSyncTest : public ConversationStoreFixture {
protected:
    // Chat sync wanted and a sync folder present before the store opens.
    std::unique_ptr<ConversationStore> openMirrored()
    {
        preferences.setValue(ConversationStore::SyncPreferenceKey, true);
        QDir().mkpath(syncRoot);
        sync.setPath(syncRoot);
        auto store = open();
        // ASSERT_* returns without a value and so cannot be used in a function that returns one; a
        // failure here is recorded and the test goes on.
        EXPECT_TRUE(store->shouldMirror());
        return store;
    }
    // Reads a record straight from the disk, past the store, so that a test sees what was written
    // and not what the store remembers. Text that does not parse turns into an empty object, and
    // fromJson() then decides.
    std::optional<SavedConversation> readFile(const QString& folder, const QUuid& id)
    {
        return SavedConversation::fromJson(QJsonDocument::fromJson(bytesOf(fileIn(folder, id))).object());
    }
};
}

// One id, up to two copies, and the later date wins. A cloud copy dated at(11) beats a local one
// at(10), but at(10) against at(10) keeps the local copy, so equal dates cause no needless
// replacement.
TEST_F(ConversationSyncTest, LoadMergesTheCloudFolderByDate)
{
    struct Case {
        const char* name;
        // No value means that folder has no copy at all, which differs from having an old one.
        std::optional<qint64> localDate;
        std::optional<qint64> cloudDate;
        QString expectedTitle; // "local" or "cloud"
    };
    const QList<Case> cases = {
        {"strictly newer cloud copy wins", 10, 11, QStringLiteral("cloud")},
        {"same date keeps the local copy", 10, 10, QStringLiteral("local")},
        {"older cloud copy is ignored", 10, 9, QStringLiteral("local")},
        {"cloud-only conversation is added", std::nullopt, 10, QStringLiteral("cloud")},
        {"local-only conversation stays", 10, std::nullopt, QStringLiteral("local")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes both copies of the previous case; a leftover record would break the check for a
        // single conversation.
        QDir(root.path()).removeRecursively();
        const QUuid id = QUuid::createUuid();
        // The fallback date 0 merely fills the record in: without a date in the case, the copy is
        // never written to a folder.
        SavedConversation localCopy = make("local", at(c.localDate.value_or(0)));
        localCopy.id = id;
        SavedConversation cloudCopy = make("cloud", at(c.cloudDate.value_or(0)), true); // pin differs too
        cloudCopy.id = id;
        if (c.localDate)
            putRecord(local, localCopy);
        if (c.cloudDate)
            putRecord(cloud, cloudCopy);

        auto store = openMirrored();
        ASSERT_EQ(store->savedConversations().size(), 1);
        EXPECT_EQ(store->savedConversations().first()->title, c.expectedTitle);
        // Checked on disk as well as in the list, since a cloud winner has to be stored locally to
        // remain available when the sync folder is gone.
        const auto onDisk = readFile(local, id);
        ASSERT_TRUE(onDisk.has_value());
        EXPECT_EQ(onDisk->title, c.expectedTitle); // the local folder holds the winner
        EXPECT_EQ(QFileInfo::exists(fileIn(cloud, id)), c.cloudDate.has_value()); // loading never writes the cloud
    }
}

// Takes one store through on, off and on again, and checks after each step which folder a save or
// a delete has touched.
TEST_F(ConversationSyncTest, SavesAndDeletesReachBothFoldersOnlyWhileOn)
{
    auto store = openMirrored();
    const SavedConversation first = rich(1);
    ASSERT_TRUE(store->saveAndWait(first));
    // The mirror is the same file byte for byte, with the same owner-only access, and not a second
    // format.
    EXPECT_EQ(bytesOf(fileIn(cloud, first.id)), bytesOf(fileIn(local, first.id)));
    EXPECT_EQ(TestSupport::modeBits(fileIn(cloud, first.id)), 0600);
    EXPECT_EQ(TestSupport::modeBits(cloud), 0700);
    store->remove(first.id);
    EXPECT_FALSE(QFileInfo::exists(fileIn(cloud, first.id)));
    EXPECT_FALSE(QFileInfo::exists(fileIn(local, first.id)));

    const SavedConversation second = rich(2);
    ASSERT_TRUE(store->saveAndWait(second));
    TestSupport::run(store->switchChatSync(false));
    EXPECT_FALSE(store->iCloudChatSyncEnabled());
    EXPECT_TRUE(QFileInfo::exists(fileIn(cloud, second.id))); // switching off deletes nothing
    const SavedConversation third = rich(3);
    ASSERT_TRUE(store->saveAndWait(third));
    // With sync off a save stays local, and in the same way the remove() below leaves the cloud
    // file of `second` where it is.
    EXPECT_FALSE(QFileInfo::exists(fileIn(cloud, third.id)));
    store->remove(second.id);
    EXPECT_TRUE(QFileInfo::exists(fileIn(cloud, second.id)));

    // Deleted while the mirror was off: the cloud file brings it back once it is on again.
    TestSupport::run(store->switchChatSync(true));
    // No record of the earlier delete is kept, so the merge treats the cloud file as a
    // conversation that is new here.
    EXPECT_TRUE(store->conversation(second.id).has_value());
    EXPECT_TRUE(QFileInfo::exists(fileIn(local, second.id)));
}

// The order inside the switch matters: merge, then copy. Copying first would overwrite cloud
// records newer than the local ones before they were ever compared. Here "mine" at(5) beats
// "theirs" at(2), "cloud only" at(3) is added, and the list becomes "mine", "cloud only".
TEST_F(ConversationSyncTest, SwitchingOnCopiesEveryLocalConversationOverTheCloud)
{
    auto store = open();
    SavedConversation mine = make("mine", at(5));
    ASSERT_TRUE(store->saveAndWait(mine));
    SavedConversation theirs = mine;
    theirs.title = QStringLiteral("theirs");
    theirs.date = at(2); // older: the merge that runs first keeps the local copy...
    putRecord(cloud, theirs);
    const SavedConversation cloudOnly = make("cloud only", at(3));
    putRecord(cloud, cloudOnly);
    QDir().mkpath(syncRoot);
    sync.setPath(syncRoot);
    // Setting the path only starts a lookup; until it ends, iCloudAvailable() may still give the
    // earlier answer.
    EXPECT_TRUE(TestSupport::spinUntil([&] { return !store->isLookingUp(); }));
    EXPECT_FALSE(store->iCloudChatSyncEnabled()); // available, but not asked for
    EXPECT_TRUE(store->iCloudAvailable());

    TestSupport::run(store->switchChatSync(true));
    EXPECT_TRUE(store->iCloudChatSyncEnabled());
    EXPECT_EQ(preferences.boolValue(ConversationStore::SyncPreferenceKey), true);
    // ...and then the merged local set is copied over the cloud files.
    EXPECT_EQ(readFile(cloud, mine.id)->title, QStringLiteral("mine"));
    EXPECT_EQ(readFile(local, mine.id)->title, QStringLiteral("mine"));
    EXPECT_EQ(readFile(local, cloudOnly.id)->title, QStringLiteral("cloud only"));
    EXPECT_EQ(titles(store->savedConversations()), (QStringList{"mine", "cloud only"}));
}

// Asking for sync with no folder to use puts the preference back to false, both when no path is
// set and when the path does not exist.
TEST_F(ConversationSyncTest, SwitchingOnWithoutASyncFolderFallsBackToOff)
{
    auto store = open();
    ASSERT_TRUE(store->saveAndWait(make("kept here", at(1))));
    TestSupport::run(store->switchChatSync(true));
    EXPECT_FALSE(store->iCloudChatSyncEnabled());
    EXPECT_FALSE(store->iCloudAvailable());
    EXPECT_EQ(preferences.boolValue(ConversationStore::SyncPreferenceKey), false);

    sync.setPath(QDir(root.path()).filePath(QStringLiteral("missing-mount"))); // named, but absent
    TestSupport::run(store->switchChatSync(true));
    EXPECT_FALSE(store->iCloudAvailable());
    EXPECT_EQ(preferences.boolValue(ConversationStore::SyncPreferenceKey), false);
    // The store must not create the missing path, or the next lookup would find a folder there and
    // take it for the sync folder.
    EXPECT_FALSE(QFileInfo::exists(QDir(root.path()).filePath(QStringLiteral("missing-mount"))));
}

// The preference is on before any folder can be found. The store then works locally, keeps the
// wish, and begins to mirror once a lookup finds the folder.
TEST_F(ConversationSyncTest, WantedSyncStartsWhenTheFolderAppears)
{
    preferences.setValue(ConversationStore::SyncPreferenceKey, true);
    const SavedConversation remote = make("from another machine", at(4));
    putRecord(cloud, remote);
    auto store = open();
    EXPECT_FALSE(store->shouldMirror());
    EXPECT_FALSE(store->conversation(remote.id).has_value());
    const SavedConversation early = make("saved before", at(2));
    ASSERT_TRUE(store->saveAndWait(early));
    EXPECT_FALSE(QFileInfo::exists(fileIn(cloud, early.id)));
    // Unlike an explicit switchChatSync(true), which falls back to off, a missing folder at start
    // leaves the preference alone. Otherwise one start without the folder would end sync for good.
    EXPECT_EQ(preferences.boolValue(ConversationStore::SyncPreferenceKey), true); // still wanted

    sync.setPath(syncRoot);
    // Waits for the merged record itself and not just for the folder to be available, since the
    // merge is what the checks below depend on.
    ASSERT_TRUE(TestSupport::spinUntil([&] { return store->conversation(remote.id).has_value(); }));
    EXPECT_TRUE(store->shouldMirror());
    EXPECT_TRUE(QFileInfo::exists(fileIn(local, remote.id)));

    // An empty path stands for no sync folder. The preference is still on, so shouldMirror() turns
    // false because of the folder alone.
    sync.setPath(QString()); // the folder goes away again
    ASSERT_TRUE(TestSupport::spinUntil([&] { return !store->iCloudAvailable(); }));
    EXPECT_FALSE(store->shouldMirror());
}

// The cloud copy is secondary: when it cannot be written, the failure goes to the log, while
// saveAndWait() still returns true and lastError() stays empty.
TEST_F(ConversationSyncTest, CloudWriteFailureDoesNotFailTheSave)
{
    auto store = openMirrored();
    const SavedConversation record = make("local wins", at(1));
    QDir().mkpath(fileIn(cloud, record.id)); // nothing can replace a folder
    LogCapture log;
    EXPECT_TRUE(store->saveAndWait(record));
    EXPECT_TRUE(store->lastError().isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("save failed: ")));
    EXPECT_TRUE(QFileInfo(fileIn(local, record.id)).isFile());
}

// An interrupted save can leave a temporary file beside the real one. The clean-up at start has to
// match names tightly, because the folders may also hold files that are not the store's.
TEST_F(ConversationSyncTest, StartRemovesWhatInterruptedSavesLeftAndNothingElse)
{
    const SavedConversation kept = make("kept", at(1));
    const QString own = ConversationStore::fileName(kept.id);
    // Exactly "<a name the store writes>.<six letters or digits>" is a leftover; the rest stays.
    const QStringList leftovers = {own + QStringLiteral(".AbCdEf"), own + QStringLiteral(".x1Y2z3"),
                                   ConversationStore::fileName(QUuid::createUuid()) + QStringLiteral(".qwerty")};
    const QStringList others = {
        own.toLower() + QStringLiteral(".abcdef"),  // not a name the store writes
        own + QStringLiteral(".abcde"),             // five characters
        own + QStringLiteral(".abcdefg"),           // seven
        own + QStringLiteral(".abc-ef"),            // not a letter or digit
        own + QStringLiteral(".damaged-20240101"),  // a file kept aside on purpose
        QStringLiteral("notes.json.abcdef"),        // not a conversation's name
        QStringLiteral("CHAT.JSON.abcdef"),
        QStringLiteral("readme.txt"),
    };
    for (const QString& folder : {local, cloud}) {
        putRecord(folder, kept);
        // Leftovers and other files get the same broken content, so only the name can tell them
        // apart.
        for (const QString& name : leftovers + others)
            put(QDir(folder).filePath(name), "{\"partial\":");
    }
    // "folder" has six letters, so this name passes the leftover rule exactly, and being a
    // directory is all that spares it.
    QDir().mkpath(QDir(local).filePath(own + QStringLiteral(".folder"))); // a folder, never removed

    const auto store = openMirrored();
    for (const QString& folder : {local, cloud}) {
        SCOPED_TRACE(folder.toStdString());
        QStringList expected = others + QStringList{own};
        if (folder == local)
            expected.append(own + QStringLiteral(".folder"));
        // entryList() below returns names in sorted order, so the expected list must be sorted
        // too.
        expected.sort();
        // Directories and hidden entries are listed as well, so that anything wrongly removed or
        // left behind shows up.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
                  expected);
    }
    EXPECT_TRUE(store->conversation(kept.id).has_value());
}
