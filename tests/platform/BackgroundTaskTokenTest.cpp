/*
 * Checks that background task tokens compare by raw value and that a default-made one is the
 * invalid one.
 */
#include "platform/BackgroundTaskToken.h"

#include <gtest/gtest.h>

TEST(BackgroundTaskToken, EqualityFollowsTheRawValueAndOnlyTheNoTaskValueIsMade)
{
    EXPECT_EQ(BackgroundTaskToken{7}, BackgroundTaskToken{7});
    EXPECT_NE(BackgroundTaskToken{7}, BackgroundTaskToken{8});

    const BackgroundTaskToken made;
    EXPECT_EQ(made, BackgroundTaskToken::invalid());
    // All 64 bits set, so zero stays usable as an ordinary token.
    EXPECT_EQ(made.rawValue, ~std::uint64_t(0));
    EXPECT_TRUE(made.isInvalid());
    EXPECT_FALSE(BackgroundTaskToken{0}.isInvalid());
}

TEST(BackgroundTaskToken, TheBackgroundNotificationNameIsMadeOnce)
{
    EXPECT_EQ(ApplicationNotifications::didEnterBackground(), QStringLiteral("Quorspan.didEnterBackgroundNeverPosted"));
    // Compares addresses, so the function must return a reference to one lasting string.
    EXPECT_EQ(&ApplicationNotifications::didEnterBackground(), &ApplicationNotifications::didEnterBackground());
}
