#include "ConversationStoreFixture.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>
#include <QThreadPool>
#include <atomic>

using namespace ConversationFixtures;

// A background load whose reads the test can hold after they have read, and whose reading
// threads it records.
class ConversationBackgroundLoad : public ConversationStoreFixture {
protected:
    void SetUp() override
    {
        store = open();
        store->setBackgroundReadHookForTesting([this] {
            reads.fetchAndAddOrdered(1);
            readOnMainThread = readOnMainThread || QThread::currentThread() == qApp->thread();
            if (holdReads)
                release.acquire();
        });
    }
    void TearDown() override
    {
        release.release(16);
        QThreadPool::globalInstance()->waitForDone();
    }
    bool waitUntilIdle()
    {
        return TestSupport::spinUntil([&] { return !store->isLoadingInBackground(); });
    }

    std::unique_ptr<ConversationStore> store;
    QAtomicInt reads;
    std::atomic<bool> readOnMainThread = false;
    std::atomic<bool> holdReads = false;
    QSemaphore release;
};

TEST_F(ConversationBackgroundLoad, ReadsOffTheCallersThreadAndPublishesLater)
{
    putRecord(local, make(QStringLiteral("On disk"), at(5)));
    QSignalSpy changed(store.get(), &ConversationStore::savedConversationsChanged);
    store->loadAllInBackground();
    // The caller goes on at once; the list is published on its own thread a moment later.
    EXPECT_TRUE(store->savedConversations().isEmpty());
    EXPECT_EQ(changed.count(), 0);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(readOnMainThread);
    EXPECT_EQ(titles(store->savedConversations()), QStringList{QStringLiteral("On disk")});
}

TEST_F(ConversationBackgroundLoad, CallsWhileOneReadsFoldIntoOneMoreRead)
{
    holdReads = true;
    QSignalSpy finished(store.get(), &ConversationStore::backgroundLoadFinished);
    store->loadAllInBackground();
    ASSERT_TRUE(TestSupport::spinUntil([&] { return reads.loadAcquire() == 1; }));
    // A file written after the first read passed it is seen by the folded read.
    putRecord(local, make(QStringLiteral("Late"), at(9)));
    store->loadAllInBackground();
    store->loadAllInBackground();
    holdReads = false;
    release.release();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(reads.loadAcquire(), 2);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(titles(store->savedConversations()), QStringList{QStringLiteral("Late")});
}

TEST_F(ConversationBackgroundLoad, WritesMadeWhileItReadsWinOverWhatItRead)
{
    SavedConversation kept = rich(1);
    SavedConversation removed = make(QStringLiteral("Removed"), at(2));
    store->save(kept);
    store->save(removed);

    holdReads = true;
    store->loadAllInBackground();
    ASSERT_TRUE(TestSupport::spinUntil([&] { return reads.loadAcquire() == 1; }));
    // The read holds the old copy of `kept` and still has `removed`.
    SavedConversation newer = kept;
    newer.transcript.append(newer.transcript.first());
    newer.transcript.last().text = QStringLiteral("A newer message");
    store->save(newer);
    store->remove(removed.id);
    release.release();
    ASSERT_TRUE(waitUntilIdle());

    ASSERT_EQ(store->savedConversations().size(), 1);
    EXPECT_EQ(*store->savedConversations().first(), ConversationSummary::of(newer));
    EXPECT_EQ(store->conversation(newer.id), newer);
    EXPECT_FALSE(QFile::exists(fileIn(local, removed.id)));

    // A row action right after takes the published copy and saves it: the newer messages stay.
    SavedConversation pinned = *store->conversation(kept.id);
    pinned.isPinned = true;
    ASSERT_TRUE(store->saveAndWait(pinned));
    auto reopened = open();
    const auto onDisk = reopened->conversation(kept.id);
    ASSERT_TRUE(onDisk.has_value());
    EXPECT_TRUE(onDisk->isPinned);
    EXPECT_EQ(onDisk->transcript, newer.transcript);
}

TEST_F(ConversationBackgroundLoad, AForegroundLoadMeanwhileKeepsItsNewerList)
{
    holdReads = true;
    store->loadAllInBackground();
    ASSERT_TRUE(TestSupport::spinUntil([&] { return reads.loadAcquire() == 1; }));
    putRecord(local, make(QStringLiteral("Seen by the foreground load"), at(3)));
    holdReads = false;
    store->loadAll();
    release.release();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(titles(store->savedConversations()), QStringList{QStringLiteral("Seen by the foreground load")});
}
