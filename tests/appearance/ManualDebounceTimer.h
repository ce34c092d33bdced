#pragma once

#include "appearance/DebounceTimer.h"

#include <utility>

// A debounce timer whose time moves only when the test says so.
class ManualDebounceTimer final : public DebounceTimer {
public:
    void start(int delayMs, std::function<void()> action) override
    {
        m_deadline = m_now + delayMs;
        m_action = std::move(action);
    }
    void cancel() override { m_action = nullptr; }
    bool isPending() const override { return bool(m_action); }

    // Moves time on and runs the pending call when its moment has come.
    void advance(int ms)
    {
        m_now += ms;
        if (m_action && m_now >= m_deadline) {
            std::function<void()> action = std::move(m_action);
            m_action = nullptr;
            ++m_fired;
            action();
        }
    }
    int fired() const { return m_fired; }

private:
    long long m_now = 0;
    long long m_deadline = 0;
    std::function<void()> m_action;
    int m_fired = 0;
};
