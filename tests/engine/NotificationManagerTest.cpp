#include "engine/NotificationManager.h"

#include "platform/FreedesktopNotificationCenter.h"
#include "platform/MemoryNotificationCenter.h"
#include "PrivateBus.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {
using Authorization = NotificationCenter::Authorization;

class NotificationManagerTest : public ::testing::Test {
protected:
    void SetUp() override { NotificationCenter::install(&center); }
    void TearDown() override { NotificationCenter::install(nullptr); }
    MemoryNotificationCenter center;
};
}

TEST_F(NotificationManagerTest, PostsOnlyWhenAuthorized)
{
    const struct {
        Authorization status;
        bool posts;
    } cases[] = {
        {Authorization::NotDetermined, false},
        {Authorization::Denied, false},
        {Authorization::Authorized, true},
        {Authorization::Provisional, true},
    };
    for (const auto& c : cases) {
        center.posted.clear();
        center.status = c.status;
        NotificationManager::notify("Quorspan", "Your chat finished.");
        ASSERT_EQ(center.posted.size(), c.posts ? 1 : 0) << int(c.status);
        if (c.posts) {
            EXPECT_EQ(center.posted[0].title, "Quorspan");
            EXPECT_EQ(center.posted[0].body, "Your chat finished.");
            EXPECT_TRUE(center.posted[0].defaultSound);
            EXPECT_EQ(center.posted[0].delayMs, 100);
        }
    }
    EXPECT_EQ(center.prompts, 0); // posting never asks
}

TEST_F(NotificationManagerTest, TwoNotificationsHaveDistinctIdentifiers)
{
    center.status = Authorization::Authorized;
    NotificationManager::notify("Quorspan", "one");
    NotificationManager::notify("Quorspan", "two");
    ASSERT_EQ(center.posted.size(), 2);
    EXPECT_FALSE(center.posted[0].identifier.isEmpty());
    EXPECT_NE(center.posted[0].identifier, center.posted[1].identifier);
}

TEST_F(NotificationManagerTest, AsksOnlyWhileUndetermined)
{
    const struct {
        Authorization status;
        int prompts;
    } cases[] = {
        {Authorization::NotDetermined, 1},
        {Authorization::Denied, 0},
        {Authorization::Authorized, 0},
        {Authorization::Provisional, 0},
    };
    for (const auto& c : cases) {
        center.prompts = 0;
        center.status = c.status;
        NotificationManager::requestAuthorizationIfNeeded();
        EXPECT_EQ(center.prompts, c.prompts) << int(c.status);
    }

    // Once the user has answered (here: denied), asking again does not prompt.
    center.prompts = 0;
    center.status = Authorization::NotDetermined;
    center.answerToPrompt = Authorization::Denied;
    NotificationManager::requestAuthorizationIfNeeded();
    NotificationManager::requestAuthorizationIfNeeded();
    EXPECT_EQ(center.prompts, 1);
}

// The first send asks for permission and forgets the task; on a session bus without a
// notification server the answer really arrives later, and must land in a live coroutine.
TEST_F(PrivateBusTest, TheForgottenAskEndsQuietlyWithoutANotificationServer)
{
    const QDBusConnection bus = connect(QStringLiteral("client-without-server"));
    ASSERT_TRUE(bus.isConnected());
    FreedesktopNotificationCenter desktop(bus);
    NotificationCenter::install(&desktop);
    NotificationManager::requestAuthorizationIfNeeded();
    NotificationManager::notify(QStringLiteral("Quorspan"), QStringLiteral("Reply ready"));
    QTest::qWait(500);
    NotificationCenter::install(nullptr);
}
