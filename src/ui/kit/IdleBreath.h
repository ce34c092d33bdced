#pragma once

#include "ui/kit/StepTimer.h"

#include <QObject>
#include <QPointer>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

// The brand mark's breath, stepped a few times a second instead of at display rate: the whole
// swing is about a pixel over 6.2 s, so finer steps would redraw the window for changes nobody
// sees. The breath rises from 0 to 1 and falls back along the platform ease-in-out, 6.2 s each way.
//
// It breathes in bouts, not forever, so that a window left alone draws nothing: a bout starts when
// breathing is switched on or the mark is stirred (shown again, hovered, or any key, click, wheel
// or touch in `window`). It swings along the breath until `boutMs` after the last stir, then eases
// back from wherever it is to 0 over `settleMs`, and rests there with no timer until the next stir;
// so the window is still at most 6 s after the last stir. A stir while it eases back picks the
// swing up again at the height it has. While paused (the window inactive or minimised) it holds and later resumes where it was;
// when it stops it rests at 0 and starts again from the bottom.
class IdleBreath : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(bool paused READ paused WRITE setPaused NOTIFY pausedChanged)
    Q_PROPERTY(QWindow* window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(int boutMs READ boutMs WRITE setBoutMs NOTIFY boutMsChanged)
    Q_PROPERTY(double breath READ breath NOTIFY breathChanged)
    Q_PROPERTY(bool breathing READ breathing NOTIFY breathingChanged)
    Q_PROPERTY(bool ticking READ ticking NOTIFY tickingChanged)

public:
    static constexpr int halfPeriodMs = 6200;
    static constexpr int breathMs = 2 * halfPeriodMs;
    static constexpr int stepsPerSecond = 10;
    // Most of a rise (about three quarters of its height), then the ease back.
    static constexpr int defaultBoutMs = 4500;
    static constexpr int settleMs = 1500;

    explicit IdleBreath(QObject* parent = nullptr);

    bool running() const { return m_running; }
    void setRunning(bool running);
    bool paused() const { return m_paused; }
    void setPaused(bool paused);
    QWindow* window() const { return m_window; }
    void setWindow(QWindow* window);
    int boutMs() const { return m_boutMs; }
    void setBoutMs(int ms);
    double breath() const { return m_breath; }
    // Whether a bout is under way (running and stirred lately), paused or not.
    bool breathing() const { return m_running && m_inBout; }
    // Whether the stepping timer runs (breathing and not paused).
    bool ticking() const { return breathing() && !m_paused; }

    // The breath `elapsedMs` into breathing.
    static double breathAt(qint64 elapsedMs);

    // The time into breathing at which the rising breath has the height `breath` (0 to 1).
    static qint64 risingAt(double breath);

    // Starts a bout from rest, or makes the one under way swing on until `boutMs` from now.
    // Nothing while not running.
    Q_INVOKABLE void stir();

    // One step: adds the time since the last step and publishes the new breath, or rests at the
    // end of the bout. The timer calls it; tests call it after moving a manual clock.
    Q_INVOKABLE void step();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void runningChanged();
    void pausedChanged();
    void windowChanged();
    void boutMsChanged();
    void breathChanged();
    void breathingChanged();
    void tickingChanged();

private:
    // Starts or stops the timer after a change and tells what changed since `was…`.
    void settle(bool wasBreathing, bool wasTicking);
    void advance();
    void publish(double breath);

    bool m_running = false;
    bool m_paused = false;
    bool m_inBout = false;
    int m_boutMs = defaultBoutMs;
    double m_breath = 0;
    qint64 m_elapsedMs = 0;
    qint64 m_boutEndMs = 0; // in breathing time: where the swing ends and the ease back starts
    qint64 m_lastStepMs = 0;
    QPointer<QWindow> m_window;
    StepTimer m_timer;
};
