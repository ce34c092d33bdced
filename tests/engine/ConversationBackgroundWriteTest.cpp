#include "ConversationStoreFixture.h"

#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QSemaphore>
#include <QThread>
#include <atomic>
#include <chrono>
#include <thread>

using namespace ConversationFixtures;

// Saves written in the background, with a writer the test can hold just before each write. Each
// write that starts records its conversation and the title its file held at that moment.
class ConversationBackgroundWrite : public ConversationStoreFixture {
protected:
    void SetUp() override
    {
        store = open();
        store->setBeforeWriteHookForTesting([this](const QUuid& id) {
            {
                QMutexLocker lock(&mutex);
                started.append({id, titleOnDisk(id), QThread::currentThread() == qApp->thread()});
            }
            if (hold)
                gate.acquire();
        });
    }
    void TearDown() override
    {
        letGo();
        store.reset();
    }

    struct Started {
        QUuid id;
        QString titleBefore; // empty: no file
        bool onMainThread = false;
        friend bool operator==(const Started&, const Started&) = default;
    };
    QString titleOnDisk(const QUuid& id) const
    {
        const QByteArray bytes = bytesOf(fileIn(local, id));
        return bytes.isEmpty() ? QString() : QJsonDocument::fromJson(bytes).object().value("title").toString();
    }
    QList<Started> startedWrites()
    {
        QMutexLocker lock(&mutex);
        return started;
    }
    // Until `count` writes have reached the gate.
    bool waitForStarted(qsizetype count)
    {
        return TestSupport::spinUntil([&] { return startedWrites().size() >= count; });
    }
    void letGo()
    {
        hold = false;
        gate.release(64);
    }
    static SavedConversation version(const SavedConversation& base, const QString& title)
    {
        SavedConversation record = base;
        record.title = title;
        return record;
    }

    std::unique_ptr<ConversationStore> store;
    QMutex mutex;
    QList<Started> started;
    std::atomic<bool> hold = true;
    QSemaphore gate;
};

TEST_F(ConversationBackgroundWrite, WritesOfOneConversationLandInOrderAndAWaitingOneIsReplaced)
{
    const SavedConversation base = rich(1);
    store->save(version(base, "v1"));
    ASSERT_TRUE(waitForStarted(1)); // v1 is being written
    store->save(version(base, "v2"));
    store->save(version(base, "v3")); // takes the place of v2, which waits
    EXPECT_EQ(titles(store->savedConversations()), QStringList{"v3"});
    EXPECT_TRUE(store->hasPendingWrites());

    letGo();
    store->flush();
    EXPECT_FALSE(store->hasPendingWrites());
    EXPECT_TRUE(store->lastError().isEmpty());
    // v1 landed before v3 started; v2 was never written.
    EXPECT_EQ(startedWrites(), (QList<Started>{{base.id, QString(), false}, {base.id, "v1", false}}));
    EXPECT_EQ(titleOnDisk(base.id), "v3");
    EXPECT_EQ(open()->conversation(base.id), version(base, "v3"));
}

TEST_F(ConversationBackgroundWrite, WhatIsReadWhileAWriteIsOnItsWayIsTheNewSave)
{
    const SavedConversation old = rich(1);
    hold = false;
    ASSERT_TRUE(store->saveAndWait(old));
    hold = true;
    const SavedConversation other = make("other", at(1));
    store->save(other); // holds the writer: the save below waits behind it
    ASSERT_TRUE(waitForStarted(2));
    SavedConversation newer = old;
    newer.transcript.append(newer.transcript.first());
    newer.transcript.last().text = QStringLiteral("A newer message");
    newer.title = QStringLiteral("Newer");
    store->save(newer);
    ASSERT_EQ(titleOnDisk(old.id), old.title);

    EXPECT_EQ(store->conversation(newer.id), newer);
    store->loadAll();
    ASSERT_TRUE(store->summary(newer.id));
    EXPECT_EQ(*store->summary(newer.id), ConversationSummary::of(newer));
    EXPECT_EQ(store->conversation(newer.id), newer);
    store->loadAllInBackground();
    ASSERT_TRUE(TestSupport::spinUntil([&] { return !store->isLoadingInBackground(); }));
    ASSERT_TRUE(store->summary(newer.id));
    EXPECT_EQ(*store->summary(newer.id), ConversationSummary::of(newer));
    EXPECT_EQ(titles(store->savedConversations()), titles(ConversationStore::sorted({newer, other})));
    ASSERT_EQ(titleOnDisk(old.id), old.title); // all of that while the old file was still there

    letGo();
    store->flush();
    EXPECT_EQ(open()->conversation(newer.id), newer);
}

TEST_F(ConversationBackgroundWrite, ARemovalAfterASaveOnItsWayLeavesNoFile)
{
    struct Case {
        const char* name;
        bool writeRunning; // the save being written when the removal comes, or still waiting
    };
    for (const Case c : {Case{"save waiting", false}, Case{"save being written", true}}) {
        SCOPED_TRACE(c.name);
        QDir(local).removeRecursively();
        store = open();
        started.clear();
        hold = true;
        store->setBeforeWriteHookForTesting([this](const QUuid& id) {
            {
                QMutexLocker lock(&mutex);
                started.append({id, QString(), false});
            }
            if (hold)
                gate.acquire();
        });
        const SavedConversation kept = make("kept", at(1));
        const SavedConversation removed = make("removed", at(2));
        if (!c.writeRunning) {
            store->save(kept); // holds the writer
            ASSERT_TRUE(waitForStarted(1));
        }
        store->save(removed);
        std::thread opener;
        std::atomic<bool> removing = false;
        if (c.writeRunning) {
            ASSERT_TRUE(waitForStarted(1));
            // The write is held until the removal is under way, so the removal meets it still
            // running and has to wait for it; opened at once, the write could land first.
            opener = std::thread([this, &removing] {
                while (!removing)
                    std::this_thread::yield();
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                letGo();
            });
        }
        removing = true;
        store->remove(removed.id);
        if (opener.joinable())
            opener.join();
        letGo();
        store->loadAll();
        store->flush();
        EXPECT_FALSE(QFileInfo::exists(fileIn(local, removed.id)));
        EXPECT_FALSE(store->summary(removed.id));
        EXPECT_FALSE(open()->summary(removed.id));
        EXPECT_EQ(QFileInfo::exists(fileIn(local, kept.id)), !c.writeRunning);
    }
}

TEST_F(ConversationBackgroundWrite, EverySaveLandsBeforeTheStoreGoesOrAtQuit)
{
    struct Case {
        const char* name;
        std::function<void(std::unique_ptr<ConversationStore>&)> finish;
    };
    const QList<Case> cases = {
        {"the store goes", [](std::unique_ptr<ConversationStore>& s) { s.reset(); }},
        {"the app quits",
         [](std::unique_ptr<ConversationStore>& s) {
             ConversationStore::install(s.get());
             ConversationStore::flushInstalled();
             ConversationStore::install(nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(local).removeRecursively();
        store = open();
        hold = true;
        started.clear();
        store->setBeforeWriteHookForTesting([this](const QUuid&) {
            if (hold)
                gate.acquire();
        });
        QList<SavedConversation> saved;
        for (int n = 1; n <= 6; ++n) {
            saved.append(rich(n));
            store->save(saved.last());
        }
        saved[2].title = QStringLiteral("rewritten");
        store->save(saved[2]);
        // Nothing is written yet; the writes go on once the gate opens, while the store finishes.
        std::thread opener([this] { letGo(); });
        c.finish(store);
        opener.join();
        auto reopened = open();
        EXPECT_EQ(values(reopened->savedConversations()), summariesOf(ConversationStore::sorted(saved)));
        store.reset();
    }
}

TEST_F(ConversationBackgroundWrite, ASaveReturnsBeforeItsWriteAndTheWriteIsOffTheMainThread)
{
    const SavedConversation record = rich(1);
    store->save(record);
    ASSERT_TRUE(waitForStarted(1)); // held before it writes, with save long returned
    EXPECT_FALSE(QFileInfo::exists(fileIn(local, record.id)));
    EXPECT_EQ(store->conversation(record.id), record);
    letGo();
    ASSERT_TRUE(TestSupport::spinUntil([&] { return !store->hasPendingWrites(); }));
    EXPECT_FALSE(startedWrites().first().onMainThread);
    EXPECT_EQ(titleOnDisk(record.id), record.title);
}
