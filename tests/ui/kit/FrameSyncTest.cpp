#include "KitWindow.h"
#include "TestSupport.h"
#include "platform/Clock.h"
#include "ui/kit/FrameSync.h"

#include <QElapsedTimer>
#include <QQuickItem>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

struct ManualClockScope {
    ManualClock clock;
    ManualClockScope() { Clock::install(&clock); }
    ~ManualClockScope() { Clock::install(nullptr); }
};

void spinFor(int ms)
{
    QElapsedTimer timer;
    timer.start();
    TestSupport::spinUntil([&] { return timer.elapsed() >= ms; }, ms + 1000);
}

} // namespace

// The clock's time is taken by its own timer when the window draws nothing else, and by each frame
// drawn anyway, after which the timer waits a whole step: a drawing window gets no frames of its own
// from it. Stopped, it is at rest at 0 and ticks no more.
TEST(FrameSyncTest, TheClockTakesItsTimeFromFramesDrawnAnywayAndFromItsTimerOtherwise)
{
    ManualClockScope scope;
    FrameClock clock;
    QSignalSpy changes(&clock, &FrameClock::elapsedChanged);
    clock.setRunning(true);
    EXPECT_EQ(clock.elapsed(), 0);

    // Alone: each step of its timer.
    scope.clock.advanceMs(34);
    clock.tick();
    EXPECT_EQ(clock.elapsed(), 34);

    // A frame 10 ms later carries the time, and the timer's step that follows is held back.
    scope.clock.advanceMs(10);
    clock.frameComing();
    EXPECT_EQ(clock.elapsed(), 44);
    scope.clock.advanceMs(10);
    clock.tick();
    EXPECT_EQ(clock.elapsed(), 44);

    // Frames at the refreshes' pace: every one of them carries the time.
    const int before = changes.count();
    for (int i = 0; i < 30; ++i) {
        scope.clock.advanceMs(33);
        clock.frameComing();
    }
    EXPECT_EQ(changes.count() - before, 30);
    EXPECT_EQ(clock.elapsed(), 54 + 30 * 33);

    clock.setRunning(false);
    EXPECT_EQ(clock.elapsed(), 0);
    const int stopped = changes.count();
    scope.clock.advanceMs(100);
    clock.tick();
    clock.frameComing();
    EXPECT_EQ(changes.count(), stopped);

    // Started again, it counts from its new start.
    clock.setRunning(true);
    scope.clock.advanceMs(40);
    clock.tick();
    EXPECT_EQ(clock.elapsed(), 40);
}

// A window that draws more slowly than the clock's step (a reply's refreshes come 33 to 66 ms
// apart, typed keys about 50 ms) still carries every step: after each of its frames the timer waits
// two steps, so the clock draws no frame of its own between two of the window's. Once the window
// stops drawing, the clock takes one step at a time again.
TEST(FrameSyncTest, TheClockAddsNoFrameBetweenAWindowsSlowerFrames)
{
    ManualClockScope scope;
    FrameClock clock;
    const int step = 1000 / FrameClock::defaultFramesPerSecond;
    clock.setRunning(true);
    EXPECT_LE(clock.msToNextTick(), step);

    for (int gap : {45, 60, 50, 40}) {
        scope.clock.advanceMs(gap);
        clock.frameComing();
        EXPECT_GT(clock.msToNextTick(), gap) << "frames " << gap << " ms apart";
    }

    // The window stopped: the clock's own step, then one at a time.
    scope.clock.advanceMs(2 * step);
    clock.tick();
    EXPECT_LE(clock.msToNextTick(), step);

    // Started again after a ride, it steps at its own rate from the start.
    clock.frameComing();
    clock.setRunning(false);
    clock.setRunning(true);
    EXPECT_LE(clock.msToNextTick(), step);
}

TEST(FrameSyncTest, EasingFollowsTheCurve)
{
    const QEasingCurve inOut(QEasingCurve::InOutQuad);
    for (double p : {0.0, 0.25, 0.5, 0.9, 1.0})
        EXPECT_DOUBLE_EQ(FrameClock::easedBy(QEasingCurve::InOutQuad, p), inOut.valueForProgress(p)) << p;
    EXPECT_DOUBLE_EQ(FrameClock::eased(inOut, 1.5), 1.0);
    EXPECT_DOUBLE_EQ(FrameClock::eased(inOut, -1), 0.0);
}

// A change made as a frame starts is drawn in that frame. It also asks the window for another frame,
// which would show nothing new: that one is not drawn, so a clock riding on a window's frames
// doubles none of them. A change made at any other time is drawn as usual.
TEST(FrameSyncTest, AChangeMadeAsAFrameStartsIsDrawnInItWithoutAnotherFrame)
{
    KitWindow kit;
    ASSERT_TRUE(kit.show(R"(
        import QtQuick
        Window {
            width: 120; height: 80; visible: true
            Rectangle { objectName: "mover"; width: 10; height: 10; color: "red" }
            Rectangle { objectName: "other"; x: 50; width: 10; height: 10; color: "blue" }
        }
    )")) << qPrintable(kit.errors);
    QQuickWindow* window = kit.window.get();
    QQuickItem* mover = window->findChild<QQuickItem*>(QStringLiteral("mover"));
    QQuickItem* other = window->findChild<QQuickItem*>(QStringLiteral("other"));
    ASSERT_TRUE(mover && other);
    spinFor(200);

    WindowFrameSync* sync = WindowFrameSync::of(window);
    ASSERT_EQ(WindowFrameSync::of(window), sync);
    int frames = 0;
    QObject::connect(window, &QQuickWindow::afterRendering, window, [&] { ++frames; }, Qt::DirectConnection);
    int steps = 0;
    QObject::connect(sync, &WindowFrameSync::frameComing, window, [&] {
        ++steps;
        mover->setX(mover->x() + 1);
    });

    for (int round = 0; round < 5; ++round) {
        other->setX(other->x() + 1);
        spinFor(60);
    }
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(mover->x(), 5);
    EXPECT_EQ(sync->framesLetGo(), 5);

    // Something changed between a frame and its echo: the echo is drawn.
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] { other->setY(other->y() + 1); },
                     Qt::SingleShotConnection);
    frames = 0;
    other->setX(other->x() + 1);
    spinFor(60);
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(other->y(), 1);
}
