#include "platform/Clock.h"
#include "ui/composer/CaretBlink.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {
struct ManualClockScope {
    ManualClock clock;
    ManualClockScope() { Clock::install(&clock); }
    ~ManualClockScope() { Clock::install(nullptr); }
};
}

// The flash time decides whether the caret blinks at all; only an active caret has a clock.
TEST(CaretBlink, BlinksOnlyWhenActiveWithAFlashTime)
{
    struct Case {
        const char* name;
        bool active;
        int flashTime;
        bool blinking;
    };
    const Case cases[] = {
        {"focused, the usual flash time", true, 1000, true},
        {"focused, a steady caret asked for", true, 0, false},
        {"focused, a flash time too short to halve", true, 1, false},
        {"not focused", false, 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ManualClockScope scope;
        CaretBlink blink;
        blink.setFlashTime(c.flashTime);
        blink.setActive(c.active);
        EXPECT_EQ(blink.blinking(), c.blinking);
        EXPECT_TRUE(blink.shown());
        QSignalSpy toggles(&blink, &CaretBlink::shownChanged);
        for (int i = 0; i < 4; ++i) {
            scope.clock.advanceMs(500);
            blink.tick();
        }
        EXPECT_EQ(toggles.count(), c.blinking ? 4 : 0);
        EXPECT_TRUE(blink.shown());
    }
}

// Left alone, the caret stops blinking after the idle time, shown; input blinks it again from
// shown, and switching the flash time to 0 makes it steady at once.
TEST(CaretBlink, RestsShownAfterTheIdleTimeAndInputWakesIt)
{
    ManualClockScope scope;
    CaretBlink blink;
    blink.setFlashTime(1000);
    blink.setActive(true);
    ASSERT_EQ(blink.idleTimeoutMs(), CaretBlink::defaultIdleTimeoutMs);
    QSignalSpy blinking(&blink, &CaretBlink::blinkingChanged);

    // 9.5 s of half-periods: still blinking, and hidden after an odd number of them.
    for (int i = 0; i < 19; ++i) {
        scope.clock.advanceMs(500);
        blink.tick();
    }
    EXPECT_TRUE(blink.blinking());
    EXPECT_FALSE(blink.shown());
    scope.clock.advanceMs(500);
    blink.tick();
    EXPECT_FALSE(blink.blinking()) << "10 s without input";
    EXPECT_TRUE(blink.shown());
    EXPECT_EQ(blinking.count(), 1);
    scope.clock.advanceMs(5000);
    blink.tick();
    EXPECT_TRUE(blink.shown());

    // A key: shown, blinking again, and another 10 s before it rests.
    blink.restart();
    EXPECT_TRUE(blink.blinking());
    EXPECT_TRUE(blink.shown());
    scope.clock.advanceMs(500);
    blink.tick();
    EXPECT_FALSE(blink.shown());
    scope.clock.advanceMs(300);
    blink.restart();
    EXPECT_TRUE(blink.shown()) << "input shows the caret at once";

    blink.setFlashTime(0);
    EXPECT_FALSE(blink.blinking());
    EXPECT_TRUE(blink.shown());

    // Focus leaving stops the clock too.
    blink.setFlashTime(1000);
    EXPECT_TRUE(blink.blinking());
    blink.setActive(false);
    EXPECT_FALSE(blink.blinking());
}
