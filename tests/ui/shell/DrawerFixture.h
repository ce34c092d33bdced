#pragma once

#include "TestSupport.h"
#include "engine/ConversationStore.h"
#include "platform/FakeSyncFolder.h"
#include "platform/Haptics.h"
#include "platform/PreferenceStore.h"
#include "ui/shell/WorkspaceDrawer.h"

#include <QDir>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <utility>

// A drawer whose settle completions the test fires by hand, over a conversation store of its own
// that records every background read and the thread it ran on, and recording haptics.
class DrawerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        store = std::make_unique<ConversationStore>(QDir(dir.path()).filePath(QStringLiteral("chats")), &preferences, &sync);
        store->savedConversations(); // the start-up's own load is done before any reload counts
        store->setBackgroundReadHookForTesting([this] {
            reads.fetchAndAddOrdered(1);
            if (QThread::currentThread() == qApp->thread())
                readsOnMainThread.fetchAndAddOrdered(1);
        });
        ConversationStore::install(store.get());
        Haptics::install(&haptics);
        drawer.setSchedule([this](int ms, std::function<void()> action) { pending.append({ms, std::move(action)}); });
    }
    void TearDown() override
    {
        QThreadPool::globalInstance()->waitForDone();
        Haptics::install(nullptr);
        ConversationStore::install(nullptr);
    }

    // A drawer `width` points wide that first appears `open` or closed.
    void show(double width, bool open)
    {
        drawer.setContainerWidth(width);
        drawer.setIsOpen(open);
        drawer.appear();
    }
    // Runs the completion scheduled `index`-th (in order of scheduling).
    void complete(qsizetype index) { pending.at(index).second(); }
    void completeAll()
    {
        for (qsizetype i = 0; i < pending.size(); ++i)
            complete(i);
        pending.clear();
    }
    // Background reads after every reload asked for so far has published.
    int readsSettled()
    {
        EXPECT_TRUE(TestSupport::spinUntil([&] { return !store->isLoadingInBackground(); }));
        return reads.loadAcquire();
    }
    qsizetype generic() const { return haptics.count(Haptics::Pattern::Generic); }

    QTemporaryDir dir{QDir(TestSupport::processRoot()).filePath(QStringLiteral("drawer-XXXXXX"))};
    PreferenceStore preferences;
    FakeSyncFolder sync;
    std::unique_ptr<ConversationStore> store;
    RecordingHaptics haptics;
    QAtomicInt reads;
    QAtomicInt readsOnMainThread;
    WorkspaceDrawer drawer;
    QList<std::pair<int, std::function<void()>>> pending;
};
