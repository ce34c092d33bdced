#pragma once

#include "ui/kit/StepTimer.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The composer caret's one blinking clock. While `active` it shows for half the platform's
// cursor flash time and hides for the other half; a flash time of 0 (or 1) means a steady caret,
// as the accessibility setting asks. After `idleTimeoutMs` without input it stops, shown, as
// desktop toolkits do, and the next input (`restart`) blinks again from shown. Inactive, it runs
// no timer.
class CaretBlink : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(int flashTime READ flashTime WRITE setFlashTime NOTIFY flashTimeChanged)
    Q_PROPERTY(int idleTimeoutMs READ idleTimeoutMs WRITE setIdleTimeoutMs NOTIFY idleTimeoutMsChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    Q_PROPERTY(bool blinking READ blinking NOTIFY blinkingChanged)

public:
    static constexpr int defaultIdleTimeoutMs = 10000;

    explicit CaretBlink(QObject* parent = nullptr);

    bool active() const { return m_active; }
    void setActive(bool active);
    int flashTime() const { return m_flashTime; }
    void setFlashTime(int ms);
    int idleTimeoutMs() const { return m_idleTimeoutMs; }
    void setIdleTimeoutMs(int ms);
    bool shown() const { return m_shown; }
    // Whether the clock runs.
    bool blinking() const { return m_timer.isActive(); }

    // Input: the caret shows at once and blinks again from there.
    Q_INVOKABLE void restart();

    // One half-period: the caret toggles, or, past the idle time, stays shown and the clock stops.
    // The timer calls it; tests call it after moving a manual clock.
    void tick();

signals:
    void activeChanged();
    void flashTimeChanged();
    void idleTimeoutMsChanged();
    void shownChanged();
    void blinkingChanged();

private:
    void setShown(bool shown);

    bool m_active = false;
    int m_flashTime = 0;
    int m_idleTimeoutMs = defaultIdleTimeoutMs;
    bool m_shown = true;
    qint64 m_lastInputMs = 0;
    StepTimer m_timer;
};
