// What a run leaves in the window goes back while it runs, as it ends and once after, and a run
// that starts again before that last release comes has its own.
#include "app/ReleaseSchedule.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {
TEST(ReleaseSchedule, ReleasesWhileRunningAndOnceAfter)
{
    int releases = 0;
    ReleaseSchedule schedule([&] { ++releases; }, 40, 60);
    TestSupport::spinUntil([] { return false; }, 100);
    EXPECT_EQ(releases, 0); // nothing before a run

    schedule.setRunning(true);
    EXPECT_TRUE(TestSupport::spinUntil([&] { return releases >= 3; }, 5000));
    const int beforeEnd = releases;
    schedule.setRunning(false);
    const int atEnd = releases;
    EXPECT_EQ(atEnd, beforeEnd + 1); // as it ends
    EXPECT_TRUE(TestSupport::spinUntil([&] { return releases == atEnd + 1; }, 5000));
    TestSupport::spinUntil([] { return false; }, 200);
    EXPECT_EQ(releases, atEnd + 1); // once after, then nothing

    // A run that starts again before the release after the last one: released as it goes, and
    // once after it ends.
    schedule.setRunning(true);
    schedule.setRunning(false);
    schedule.setRunning(true);
    const int restarted = releases;
    EXPECT_TRUE(TestSupport::spinUntil([&] { return releases > restarted; }, 5000));
    schedule.setRunning(false);
    const int again = releases;
    EXPECT_TRUE(TestSupport::spinUntil([&] { return releases == again + 1; }, 5000));
    TestSupport::spinUntil([] { return false; }, 200);
    EXPECT_EQ(releases, again + 1);
}
} // namespace
