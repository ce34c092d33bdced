#pragma once

// The few window operations the window controls use; QWindowTarget wraps a real window and
// tests stand in a fake.
class ControlledWindow {
public:
    virtual ~ControlledWindow() = default;
    // Sends a close event; the window may refuse it.
    virtual void requestClose() = 0;
    virtual void minimize() = 0;
    virtual bool isMaximized() const = 0;
    virtual void maximize() = 0;
    virtual void restore() = 0;
};
