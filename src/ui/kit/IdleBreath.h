#pragma once

#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// The brand mark's breath, stepped a few times a second instead of at display rate: the whole
// swing is about a pixel over 6.2 s, so finer steps would redraw the window for changes nobody
// sees. The breath rises from 0 to 1 and falls back along the platform ease-in-out, 6.2 s each way.
// While paused (the window inactive or minimised) it holds and later resumes where it was; when it
// stops it rests at 0 and starts again from the bottom.
class IdleBreath : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(bool paused READ paused WRITE setPaused NOTIFY pausedChanged)
    Q_PROPERTY(double breath READ breath NOTIFY breathChanged)
    Q_PROPERTY(bool ticking READ ticking NOTIFY tickingChanged)

public:
    static constexpr int halfPeriodMs = 6200;
    static constexpr int stepsPerSecond = 10;

    explicit IdleBreath(QObject* parent = nullptr);

    bool running() const { return m_running; }
    void setRunning(bool running);
    bool paused() const { return m_paused; }
    void setPaused(bool paused);
    double breath() const { return m_breath; }
    // Whether the stepping timer runs (running and not paused).
    bool ticking() const { return m_running && !m_paused; }

    // The breath `elapsedMs` into breathing.
    static double breathAt(qint64 elapsedMs);

    // One step: adds the time since the last step and publishes the new breath. The timer calls
    // it; tests call it after moving a manual clock.
    void step();

signals:
    void runningChanged();
    void pausedChanged();
    void breathChanged();
    void tickingChanged();

private:
    void update(bool wasTicking);
    void advance();
    void publish(double breath);

    bool m_running = false;
    bool m_paused = false;
    double m_breath = 0;
    qint64 m_elapsedMs = 0;
    qint64 m_lastStepMs = 0;
    QTimer m_timer;
};
