#include "platform/Clock.h"
#include "theme/Theme.h"
#include "ui/kit/IdleBreath.h"
#include "ui/kit/QuorMotion.h"
#include "ui/kit/ScrollAppear.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QWindow>
#include <gtest/gtest.h>

TEST(QuorMotion, SpringCurvesFollowTheClosedFormAndEndExactlyOnTarget)
{
    const std::pair<double, double> springs[] = {{0.24, 0.88}, {0.45, 0.86}, {0.18, 1.0}, {0.56, 0.67}};
    for (const auto& [response, damping] : springs) {
        const QuorSpringCurve curve = QuorMotion::spring(response, damping);
        const double seconds = QuorMotion::settlingSeconds(response, damping);
        EXPECT_EQ(curve.duration, int(std::ceil(seconds * 1000)));
        for (int i = 1; i <= 20; ++i) {
            const double progress = i / 20.0;
            EXPECT_NEAR(curve.easing.valueForProgress(progress),
                        QuorMotion::stepResponse(response, damping, progress * seconds), 0.01)
                << response << "/" << damping << " at " << progress;
        }
        EXPECT_EQ(curve.easing.valueForProgress(1.0), 1.0);
        EXPECT_EQ(curve.easing.valueForProgress(0.0), 0.0);
        // Settled: within 0.1 % from the end on, and not before it.
        EXPECT_LE(std::abs(1 - QuorMotion::stepResponse(response, damping, seconds)), 0.001);
        EXPECT_GT(std::abs(1 - QuorMotion::stepResponse(response, damping, seconds - 0.002)), 0.0009);
    }
}

TEST(QuorMotion, SnappyIsTheKitSpring)
{
    const QuorSpringCurve snappy = QuorMotion::snappy();
    const QuorSpringCurve direct = QuorMotion::spring(Theme::snappy.response, Theme::snappy.dampingFraction);
    EXPECT_EQ(snappy.duration, direct.duration);
    EXPECT_GT(snappy.duration, 240);
    EXPECT_LT(snappy.duration, 500);
    // An under-damped spring overshoots a little before it settles.
    double peak = 0;
    for (int i = 0; i <= 100; ++i)
        peak = std::max(peak, snappy.easing.valueForProgress(i / 100.0));
    EXPECT_GT(peak, 1.0);
    EXPECT_LT(peak, 1.02);
}

TEST(ScrollAppear, EffectFollowsHowFarTheRowLiesOutside)
{
    struct Case {
        const char* name;
        double start, extent, view;
        double opacity, scale;
    };
    const Case cases[] = {
        {"inside", 40, 50, 200, 1, 1},
        {"touching both edges", 0, 200, 200, 1, 1},
        {"half out at the top", -25, 50, 200, 0.675, 0.985},
        {"half out at the bottom", 175, 50, 200, 0.675, 0.985},
        {"fully out above", -60, 50, 200, 0.35, 0.97},
        {"fully out below", 200, 50, 200, 0.35, 0.97},
        {"taller than the view, covering it", -100, 500, 200, 1, 1},
        {"taller than the view, half of the view covered", 100, 500, 200, 0.675, 0.985},
    };
    for (const Case& c : cases) {
        const ScrollAppear::Effect effect = ScrollAppear::effect(ScrollAppear::progress(c.start, c.extent, c.view), false);
        EXPECT_NEAR(effect.opacity, c.opacity, 1e-9) << c.name;
        EXPECT_NEAR(effect.scale, c.scale, 1e-9) << c.name;
        const ScrollAppear::Effect still = ScrollAppear::effect(ScrollAppear::progress(c.start, c.extent, c.view), true);
        EXPECT_EQ(still.opacity, 1) << c.name;
        EXPECT_EQ(still.scale, 1) << c.name;
    }
}

TEST(IdleBreath, BreathesAlongTheEaseOverSixPointTwoSecondsEachWay)
{
    const QEasingCurve ease = QuorMotion::easeInOut();
    for (qint64 ms = 0; ms <= 3 * 12400; ms += 310) {
        const qint64 within = ms % 12400;
        const double progress = (within <= 6200 ? within : 12400 - within) / 6200.0;
        EXPECT_NEAR(IdleBreath::breathAt(ms), ease.valueForProgress(progress), 1e-12) << ms;
    }
    EXPECT_EQ(IdleBreath::breathAt(0), 0);
    EXPECT_EQ(IdleBreath::breathAt(6200), 1);
    EXPECT_EQ(IdleBreath::breathAt(12400), 0);
}

// The breath is bounded: a bout swings until `boutMs` after the last stir and eases back to 0 over
// `settleMs`, so the window is still 6 s after the last stir, then no timer runs until the next.
TEST(IdleBreath, BreathesInBoutsThatEndAtRestUntilStirredAgain)
{
    ManualClock clock;
    Clock::install(&clock);
    {
        IdleBreath breath;
        breath.stir();
        EXPECT_FALSE(breath.breathing()) << "not switched on: a stir does nothing";
        breath.setRunning(true);
        EXPECT_TRUE(breath.breathing());
        EXPECT_TRUE(breath.ticking());
        QSignalSpy rests(&breath, &IdleBreath::breathingChanged);

        const auto stepFor = [&](int ms) {
            for (int elapsed = 0; elapsed < ms; elapsed += 100) {
                clock.advanceMs(100);
                breath.step();
            }
        };
        // Most of a rise, visibly: the halo, scale and tilt go three quarters of their way.
        stepFor(IdleBreath::defaultBoutMs);
        EXPECT_DOUBLE_EQ(breath.breath(), IdleBreath::breathAt(IdleBreath::defaultBoutMs));
        EXPECT_GT(breath.breath(), 0.7);
        // Then back down, and at rest exactly 6 s after the stir.
        const double top = breath.breath();
        stepFor(IdleBreath::settleMs - 100);
        EXPECT_TRUE(breath.ticking());
        EXPECT_GT(breath.breath(), 0);
        EXPECT_LT(breath.breath(), top);
        stepFor(100);
        EXPECT_LE(IdleBreath::defaultBoutMs + IdleBreath::settleMs, 6000);
        EXPECT_FALSE(breath.ticking());
        EXPECT_FALSE(breath.breathing());
        EXPECT_EQ(breath.breath(), 0);
        EXPECT_EQ(rests.count(), 1);
        clock.advanceMs(60000);
        breath.step();
        EXPECT_EQ(breath.breath(), 0);

        // A stir starts a new bout from rest; a stir within it makes the swing go on until
        // `boutMs` from there: 3.1 s in, until 7.6 s (over the top and down), then the ease back.
        breath.stir();
        EXPECT_TRUE(breath.ticking());
        stepFor(3100);
        EXPECT_DOUBLE_EQ(breath.breath(), IdleBreath::breathAt(3100));
        breath.stir();
        stepFor(IdleBreath::defaultBoutMs);
        EXPECT_DOUBLE_EQ(breath.breath(), IdleBreath::breathAt(3100 + IdleBreath::defaultBoutMs));
        stepFor(IdleBreath::settleMs - 100);
        EXPECT_TRUE(breath.breathing());
        stepFor(100);
        EXPECT_FALSE(breath.breathing());

        // A stir while it eases back: the swing picks up at the height it has, rising, with no jump.
        breath.stir();
        stepFor(IdleBreath::defaultBoutMs + 700);
        const double easing = breath.breath();
        EXPECT_LT(easing, IdleBreath::breathAt(IdleBreath::defaultBoutMs));
        breath.stir();
        EXPECT_DOUBLE_EQ(breath.breath(), easing);
        stepFor(100);
        EXPECT_GT(breath.breath(), easing);
        EXPECT_LT(breath.breath() - easing, 0.05);
        stepFor(IdleBreath::defaultBoutMs - 100 + IdleBreath::settleMs);
        EXPECT_FALSE(breath.breathing());

        // Paused, a bout keeps its breathing time: stirred while paused, it starts on showing again.
        breath.setPaused(true);
        breath.stir();
        EXPECT_TRUE(breath.breathing());
        EXPECT_FALSE(breath.ticking());
        breath.setPaused(false);
        EXPECT_TRUE(breath.ticking());
    }
    Clock::install(nullptr);
}

// Keys, clicks and the wheel in the watched window stir the breath; a moving pointer does not
// (the mark stirs itself when the pointer comes over it).
TEST(IdleBreath, InputInItsWindowStirsIt)
{
    ManualClock clock;
    Clock::install(&clock);
    {
        QWindow window;
        IdleBreath breath;
        breath.setRunning(true);
        breath.setWindow(&window);
        clock.advanceMs(IdleBreath::breathMs);
        breath.step();
        ASSERT_FALSE(breath.breathing());

        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &move);
        EXPECT_FALSE(breath.breathing());

        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(&window, &key);
        EXPECT_TRUE(breath.breathing());
        clock.advanceMs(IdleBreath::breathMs);
        breath.step();
        ASSERT_FALSE(breath.breathing());

        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &press);
        EXPECT_TRUE(breath.breathing());

        breath.setWindow(nullptr);
        clock.advanceMs(IdleBreath::breathMs);
        breath.step();
        QCoreApplication::sendEvent(&window, &key);
        EXPECT_FALSE(breath.breathing()) << "a window no longer watched";
    }
    Clock::install(nullptr);
}

TEST(IdleBreath, HoldsWhilePausedResumesWhereItWasAndRestartsFromRest)
{
    ManualClock clock;
    Clock::install(&clock);
    {
        IdleBreath breath;
        EXPECT_FALSE(breath.ticking());
        breath.setRunning(true);
        EXPECT_TRUE(breath.ticking());
        clock.advanceMs(3100);
        breath.step();
        const double half = IdleBreath::breathAt(3100);
        EXPECT_DOUBLE_EQ(breath.breath(), half);

        // An inactive or minimised window: no steps, and the time away is not breathing time.
        breath.setPaused(true);
        EXPECT_FALSE(breath.ticking());
        clock.advanceMs(60000);
        breath.step();
        EXPECT_DOUBLE_EQ(breath.breath(), half);
        breath.setPaused(false);
        EXPECT_TRUE(breath.ticking());
        breath.step();
        EXPECT_DOUBLE_EQ(breath.breath(), half);
        clock.advanceMs(1300);
        breath.step();
        EXPECT_DOUBLE_EQ(breath.breath(), IdleBreath::breathAt(4400));

        // Stopped (Reduce Motion): at rest at once, and a new start begins from the bottom.
        breath.setRunning(false);
        EXPECT_EQ(breath.breath(), 0);
        EXPECT_FALSE(breath.ticking());
        breath.setRunning(true);
        clock.advanceMs(1000);
        breath.step();
        EXPECT_DOUBLE_EQ(breath.breath(), IdleBreath::breathAt(1000));
    }
    Clock::install(nullptr);
}
