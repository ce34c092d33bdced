/*
 * Runs timers on a clock that moves only in advanceMs(). A timer enters its source's list when
 * built and leaves it when destroyed; a source that goes first clears the timers' pointers back to
 * it. start() stamps each timer with a due time and a sequence number, and advanceMs() picks the
 * next action by these.
 */
#include "platform/ManualTimerSource.h"

#include <functional>
#include <utility>

class ManualTimerSource::Timer final : public OneShotTimer {
public:
    explicit Timer(ManualTimerSource* source) : m_source(source) { m_source->m_timers.append(this); }
    ~Timer() override
    {
        if (m_source)
            m_source->m_timers.removeOne(this);
    }
    void start(int delayMs, std::function<void()> action) override
    {
        if (!m_source)
            return;
        m_action = std::move(action);
        m_due = m_source->m_now + qMax(0, delayMs);
        m_sequence = ++m_source->m_sequence;
        m_active = true;
    }
    void stop() override
    {
        m_active = false;
        m_action = nullptr;
    }
    bool isActive() const override { return m_active; }

    ManualTimerSource* m_source;
    std::function<void()> m_action;
    qint64 m_due = 0;
    quint64 m_sequence = 0;
    bool m_active = false;
};

ManualTimerSource::~ManualTimerSource()
{
    for (Timer* timer : std::as_const(m_timers)) {
        timer->m_source = nullptr;
        timer->stop();
    }
}

std::unique_ptr<OneShotTimer> ManualTimerSource::createTimer() { return std::make_unique<Timer>(this); }

void ManualTimerSource::advanceMs(qint64 ms)
{
    const qint64 target = m_now + qMax<qint64>(0, ms);
    // The list is scanned afresh for each firing, because an action may start, stop or destroy
    // timers.
    for (;;) {
        Timer* next = nullptr;
        for (Timer* timer : std::as_const(m_timers))
            if (timer->m_active && timer->m_due <= target
                && (!next || timer->m_due < next->m_due
                    || (timer->m_due == next->m_due && timer->m_sequence < next->m_sequence)))
                next = timer;
        if (!next)
            break;
        // The clock stands at the due time during the action: on a move from 0 to 100, an action
        // due at 30 that starts a 50 ms timer has it fire at 80.
        m_now = next->m_due;
        next->m_active = false;
        const std::function<void()> action = std::move(next->m_action);
        next->m_action = nullptr;
        if (action)
            action(); // may destroy `next`
    }
    m_now = target;
}

int ManualTimerSource::activeTimers() const
{
    int count = 0;
    for (const Timer* timer : m_timers)
        count += timer->m_active ? 1 : 0;
    return count;
}
