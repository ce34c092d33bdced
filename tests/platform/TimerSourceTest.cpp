/*
 * Checks two timer sources used through the same timer calls. The manual one keeps its own clock,
 * which moves through advanceMs and runs due actions during that call; the other runs actions from
 * the Qt event loop, so its test has to spin that loop. In both, an action runs once per start,
 * and stopping the timer cancels it.
 */
#include "platform/ManualTimerSource.h"
#include "TestSupport.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

// A manual source runs what falls due in time order, each at its own time, including timers
// started by an earlier action within the same move; stopped and destroyed timers never run.
TEST(ManualTimerSource, RunsDueActionsInTimeOrderAtTheirOwnTimes)
{
    ManualTimerSource source;
    QStringList ran;
    auto record = [&](const char* name) { return [&ran, &source, name] { ran.append(QStringLiteral("%1@%2").arg(name).arg(source.elapsedMs())); }; };
    auto late = source.createTimer();
    auto early = source.createTimer();
    auto chained = source.createTimer();
    auto stopped = source.createTimer();
    auto dropped = source.createTimer();
    late->start(300, record("late"));
    // The move to 299 runs this at 100, which starts chained for 100 + 50 = 150, still inside the
    // same move.
    early->start(100, [&] {
        record("early")();
        chained->start(50, record("chained"));
    });
    stopped->start(120, record("stopped"));
    dropped->start(120, record("dropped"));
    stopped->stop();
    dropped.reset();
    // Late and early are the two: chained has not been started yet, stopped was cancelled and
    // dropped is gone.
    EXPECT_EQ(source.activeTimers(), 2);

    source.advanceMs(299);
    EXPECT_EQ(ran, (QStringList{"early@100", "chained@150"}));
    EXPECT_EQ(source.elapsedMs(), 299);
    EXPECT_FALSE(early->isActive());
    EXPECT_TRUE(late->isActive());
    source.advanceMs(1);
    EXPECT_EQ(ran.last(), QStringLiteral("late@300"));
    EXPECT_EQ(source.activeTimers(), 0);

    // Restarting replaces the pending action.
    late->start(10, record("first"));
    // The clock stands at 300, so the first start would fall due at 310 and this one at 320; the
    // move to 330 passes both times.
    late->start(20, record("second"));
    source.advanceMs(30);
    EXPECT_EQ(ran.last(), QStringLiteral("second@320"));
    EXPECT_EQ(ran.size(), 4);
}

TEST(ManualTimerSource, ATimerOutlivingItsSourceNeverRuns)
{
    auto source = std::make_unique<ManualTimerSource>();
    auto timer = source->createTimer();
    bool ran = false;
    timer->start(10, [&] { ran = true; });
    source.reset();
    EXPECT_FALSE(timer->isActive());
    timer->start(10, [&] { ran = true; });
    timer.reset();
    EXPECT_FALSE(ran);
}

TEST(EventLoopTimerSource, RunsTheActionOnceOnTheEventLoop)
{
    TimerSource::install(nullptr);
    auto timer = TimerSource::shared()->createTimer();
    int runs = 0;
    timer->start(5, [&] { ++runs; });
    EXPECT_TRUE(timer->isActive());
    ASSERT_TRUE(TestSupport::spinUntil([&] { return runs == 1; }));
    EXPECT_FALSE(timer->isActive());
    // The condition never holds, so this just keeps the loop turning for 30 ms to give an unwanted
    // second run its chance.
    TestSupport::spinUntil([] { return false; }, 30);
    EXPECT_EQ(runs, 1);

    timer->start(5, [&] { ++runs; });
    timer->stop();
    TestSupport::spinUntil([] { return false; }, 30);
    EXPECT_EQ(runs, 1);
}
