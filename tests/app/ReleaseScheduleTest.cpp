// What a run leaves in the window goes back while it runs, as it ends and at each moment after,
// and a run that starts again before those releases come has its own.
#include "app/ReleaseSchedule.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {
TEST(ReleaseSchedule, ReleasesWhileRunningAsItEndsAndAtEachMomentAfter)
{
    int releases = 0;
    ReleaseSchedule schedule([&] { ++releases; }, 40, {60, 240});
    TestSupport::spinUntil([] { return false; }, 100);
    EXPECT_EQ(releases, 0); // nothing before a run

    schedule.setRunning(true);
    EXPECT_TRUE(TestSupport::spinUntil([&] { return releases >= 3; }, 5000));
    const int beforeEnd = releases;
    schedule.setRunning(false);
    const int atEnd = releases;
    EXPECT_EQ(atEnd, beforeEnd + 1); // as it ends
    // A machine busy enough to hold the loop past both moments delivers them together.
    EXPECT_TRUE(TestSupport::spinUntil([&] { return releases >= atEnd + 1; }, 5000)); // the first moment after
    EXPECT_TRUE(TestSupport::spinUntil([&] { return releases >= atEnd + 2; }, 5000)); // the second
    TestSupport::spinUntil([] { return false; }, 400);
    EXPECT_EQ(releases, atEnd + 2); // then nothing

    // A run that starts again before the releases after the last one: released as it goes, and
    // at each moment after it ends.
    schedule.setRunning(true);
    schedule.setRunning(false);
    schedule.setRunning(true);
    const int restarted = releases;
    EXPECT_TRUE(TestSupport::spinUntil([&] { return releases > restarted; }, 5000));
    schedule.setRunning(false);
    const int again = releases;
    EXPECT_TRUE(TestSupport::spinUntil([&] { return releases >= again + 2; }, 5000));
    TestSupport::spinUntil([] { return false; }, 400);
    EXPECT_EQ(releases, again + 2);
}
} // namespace
