#pragma once

#include "appearance/DebounceTimer.h"

#include <QTimer>

// The event-loop timer behind the theme manager's write debounce.
class QtDebounceTimer final : public DebounceTimer {
public:
    QtDebounceTimer();

    void start(int delayMs, std::function<void()> action) override;
    void cancel() override;
    bool isPending() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_action;
};
