#pragma once

#include "ui/kit/StepTimer.h"

#include <QEasingCurve>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

// The frames a window is about to draw, for the small animations that would otherwise draw their
// own. Each property change in a Qt Quick window asks for a frame; a clock that ticks on its own
// draws as many frames again as a streaming reply's refreshes and the keys already do (the window
// drew 60 to 90 frames a second while a reply streamed, against the 50 its refreshes and keys
// need). A clock that takes its step at the start of a frame the window draws anyway adds none.
//
// A change made at the start of a frame is drawn in that frame, but it still asks the window for
// one more, which would show nothing new. That one is let go: when it comes and nothing in the
// window has changed since, it is not drawn.
class WindowFrameSync : public QObject {
    Q_OBJECT
public:
    // The window's own; made on first use.
    static WindowFrameSync* of(QQuickWindow* window);

    // Frames let go because they would have shown nothing new; for tests.
    int framesLetGo() const { return m_letGo; }

signals:
    // The window is about to draw a frame: a change made now is in it.
    void frameComing();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WindowFrameSync(QQuickWindow* window);
    bool nothingChanged() const;

    QQuickWindow* m_window;
    bool m_echoExpected = false;
    int m_letGo = 0;
};

// QML's view of the frames a window is about to draw.
class FrameTap : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
public:
    explicit FrameTap(QObject* parent = nullptr);

    QQuickWindow* window() const { return m_window; }
    void setWindow(QQuickWindow* window);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

signals:
    void windowChanged();
    void enabledChanged();
    void frameComing();

private:
    void reconnect();

    QPointer<QQuickWindow> m_window;
    bool m_enabled = true;
    QMetaObject::Connection m_connection;
};

// The time of a small looping animation (a caret's fade, dots that rise and fall): while it runs,
// `elapsed` is the time since it started, taken at the start of each frame the window draws
// anyway, and by a timer at `framesPerSecond` when the window draws nothing else. Its views
// compute their look from `elapsed`, so the animation adds no frames to a window that is drawing.
class FrameClock : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(int framesPerSecond READ framesPerSecond WRITE setFramesPerSecond NOTIFY framesPerSecondChanged)
    Q_PROPERTY(double elapsed READ elapsed NOTIFY elapsedChanged)
public:
    static constexpr int defaultFramesPerSecond = 30;

    explicit FrameClock(QObject* parent = nullptr);

    bool running() const { return m_running; }
    void setRunning(bool running);
    QQuickWindow* window() const { return m_tap.window(); }
    void setWindow(QQuickWindow* window) { m_tap.setWindow(window); }
    int framesPerSecond() const { return m_framesPerSecond; }
    void setFramesPerSecond(int framesPerSecond);
    double elapsed() const { return m_elapsed; }

    // The timer's step: takes the time unless a frame took it less than a step ago.
    void tick();
    // A frame the window draws anyway takes the time, and the timer waits two steps from it: a
    // window that draws again within them carries every step, and one that stops drawing misses
    // one step of the animation.
    void frameComing();
    // Until the timer's next step, in ms; -1 when it does not run.
    int msToNextTick() const { return m_timer.remainingTime(); }

    // An easing curve's value at `progress` (0 to 1), for views that compute their own motion.
    Q_INVOKABLE static double eased(const QEasingCurve& curve, double progress);
    Q_INVOKABLE static double easedBy(int type, double progress);

signals:
    void runningChanged();
    void windowChanged();
    void framesPerSecondChanged();
    void elapsedChanged();

private:
    void take(qint64 now);
    int stepMs() const { return 1000 / qMax(1, m_framesPerSecond); }

    bool m_running = false;
    int m_framesPerSecond = defaultFramesPerSecond;
    double m_elapsed = 0;
    qint64 m_startMs = 0;
    qint64 m_lastMs = 0;
    StepTimer m_timer;
    FrameTap m_tap;
};
