#include "appearance/QtDebounceTimer.h"

QtDebounceTimer::QtDebounceTimer()
{
    m_timer.setSingleShot(true);
    // A coarse timer may fire up to 5% late; 350 ms needs no better.
    m_timer.setTimerType(Qt::CoarseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        // Moved out first: the action may start the timer again.
        std::function<void()> action = std::move(m_action);
        m_action = nullptr;
        if (action)
            action();
    });
}

void QtDebounceTimer::start(int delayMs, std::function<void()> action)
{
    m_action = std::move(action);
    m_timer.start(delayMs);
}

void QtDebounceTimer::cancel()
{
    m_timer.stop();
    m_action = nullptr;
}
