/*
 * Hands out one-shot timers from a replaceable source: shared() answers the installed source or,
 * when none is set, a static one whose timers run on Qt's event loop. A timer holds its action
 * until it fires, is stopped or is started again.
 */
#include "platform/TimerSource.h"

#include <QTimer>
#include <atomic>

namespace {
std::atomic<TimerSource*> installedTimerSource{nullptr};

class EventLoopTimer final : public OneShotTimer {
public:
    EventLoopTimer()
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // The action may start this timer again or destroy its owner: run a moved-out copy.
            const std::function<void()> action = std::move(m_action);
            // Moving from a std::function leaves its content unspecified, so it is emptied here.
            // This has to come before the call: clearing afterwards would wipe an action stored by
            // a start() made from inside it.
            m_action = nullptr;
            if (action)
                action();
        });
    }
    void start(int delayMs, std::function<void()> action) override
    {
        m_action = std::move(action);
        m_timer.start(delayMs);
    }
    void stop() override
    {
        m_timer.stop();
        m_action = nullptr;
    }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_action;
};
} // namespace

TimerSource* TimerSource::shared()
{
    static EventLoopTimerSource eventLoop;
    TimerSource* source = installedTimerSource.load();
    return source ? source : &eventLoop;
}

void TimerSource::install(TimerSource* source) { installedTimerSource.store(source); }

std::unique_ptr<OneShotTimer> EventLoopTimerSource::createTimer() { return std::make_unique<EventLoopTimer>(); }
