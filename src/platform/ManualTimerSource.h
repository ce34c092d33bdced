#pragma once

#include "platform/TimerSource.h"

#include <QList>
#include <QtGlobal>

// Timers that fire only when the source is moved forward, for tests. Timers may outlive the
// source (they then never fire).
class ManualTimerSource final : public TimerSource {
public:
    ManualTimerSource() = default;
    ~ManualTimerSource() override;
    ManualTimerSource(const ManualTimerSource&) = delete;
    ManualTimerSource& operator=(const ManualTimerSource&) = delete;

    std::unique_ptr<OneShotTimer> createTimer() override;

    // Moves time forward by `ms`, running each action that falls due on the way at its own time,
    // earliest first (in start order on a tie); an action may start timers that fall due within
    // the same move.
    void advanceMs(qint64 ms);
    qint64 elapsedMs() const { return m_now; }
    // How many of its timers hold a pending action.
    int activeTimers() const;

private:
    class Timer;
    QList<Timer*> m_timers;
    qint64 m_now = 0;
    quint64 m_sequence = 0;
};
