#pragma once

#include <QTimer>

// The clock of a small animation or a ticking text (a caret, a border sweep, a breath, an elapsed
// time): it runs only while its owner has something to show, so a window left alone wakes for
// nothing, and it says when that changes so the owner can tell its views.
class StepTimer : public QTimer {
public:
    using QTimer::QTimer;

    // Runs while `needed` and stops otherwise. A timer that already runs keeps its phase unless
    // `fromNow`, which starts a whole step from now. True when it started or stopped.
    bool runWhile(bool needed, bool fromNow = false)
    {
        const bool was = isActive();
        if (!needed) {
            stop();
        } else if (fromNow || !was) {
            if (m_step > 0)
                setInterval(m_step);
            start();
        }
        return isActive() != was;
    }

    // The length of one step, for a clock that also rides on frames drawn anyway.
    void setStep(int ms)
    {
        m_step = ms;
        setInterval(ms);
    }
    // A frame the window draws anyway has just carried the clock's step. A window that has just
    // drawn is likely to draw again soon (a streaming reply's refreshes come 33 to 66 ms apart,
    // typed keys about 50 ms), and a step of the timer's own between two of its frames would be a
    // frame more: the next one waits two steps.
    void rodeAlong()
    {
        setInterval(2 * m_step);
        start();
    }
    // The timer took a step of its own: the window is not drawing, so one step at a time again.
    void steppedAlone()
    {
        if (interval() != m_step)
            setInterval(m_step);
    }

private:
    int m_step = 0;
};
