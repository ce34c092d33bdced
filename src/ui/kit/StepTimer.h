#pragma once

#include <QTimer>

// The clock of a small animation or a ticking text (a caret, a border sweep, a breath, an elapsed
// time): it runs only while its owner has something to show, so a window left alone wakes for
// nothing, and it says when that changes so the owner can tell its views.
class StepTimer : public QTimer {
public:
    using QTimer::QTimer;

    // Runs while `needed` and stops otherwise. A timer that already runs keeps its phase unless
    // `fromNow`, which starts a whole interval from now. True when it started or stopped.
    bool runWhile(bool needed, bool fromNow = false)
    {
        const bool was = isActive();
        if (!needed)
            stop();
        else if (fromNow || !was)
            start();
        return isActive() != was;
    }
};
