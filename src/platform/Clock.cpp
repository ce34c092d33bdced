/*
 * Gives the process one clock through an atomic pointer, where null selects a static system clock.
 */
#include "platform/Clock.h"

#include <QElapsedTimer>
#include <atomic>

namespace {
std::atomic<Clock*> installedClock{nullptr};
}

Clock* Clock::shared()
{
    static SystemClock system;
    Clock* clock = installedClock.load();
    return clock ? clock : &system;
}

void Clock::install(Clock* clock) { installedClock.store(clock); }

QDateTime SystemClock::now() const { return QDateTime::currentDateTimeUtc(); }

qint64 SystemClock::monotonicMs() const
{
    // Starts on the first call, so only differences between readings carry meaning.
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}
