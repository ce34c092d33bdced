#pragma once

#include <functional>

// A single pending call that a later request replaces or cancels. The theme manager debounces
// its file writes through one; tests drive a manual one instead of waiting.
class DebounceTimer {
public:
    virtual ~DebounceTimer() = default;

    // Runs `action` once, `delayMs` from now, on the thread that owns the timer. A call still
    // pending is dropped.
    virtual void start(int delayMs, std::function<void()> action) = 0;
    // Drops the pending call, if any.
    virtual void cancel() = 0;
    virtual bool isPending() const = 0;
};
