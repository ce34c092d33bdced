#pragma once

#include <functional>
#include <memory>

// A timer that runs one action once, a delay after it was started, on the thread that made it.
class OneShotTimer {
public:
    virtual ~OneShotTimer() = default; // a pending action is dropped

    // Replaces the pending action, if any.
    virtual void start(int delayMs, std::function<void()> action) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// Where timed scripts get their timers, behind one seam, so a test steps through a script by
// moving a manual source forward instead of waiting on the event loop.
class TimerSource {
public:
    virtual ~TimerSource() = default;
    virtual std::unique_ptr<OneShotTimer> createTimer() = 0;

    static TimerSource* shared();            // the installed source, the event loop's when none was
    static void install(TimerSource* source); // not owned; nullptr restores the event loop's
};

// Timers on the event loop (QTimer).
class EventLoopTimerSource final : public TimerSource {
public:
    std::unique_ptr<OneShotTimer> createTimer() override;
};
