#pragma once

#include "ui/composer/ComposerActivity.h"
#include "ui/kit/StepTimer.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The clock of the composer's animated border: while the border sweeps, it publishes the angle of
// the platform clock's current time at most 24 times a second, and the border item alone repaints
// on each change. A turn too small to change any pixel by one 8-bit step is not published: the
// faint idle sweep then repaints a few times a second and looks the same. A disabled or still
// border (at rest, Reduce Motion, Reduce Transparency) or one off screen never ticks.
class ComposerBorderSweep : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ComposerBorderStateNamespace::ComposerBorderState borderState READ borderState WRITE setBorderState NOTIFY borderStateChanged)
    Q_PROPERTY(bool still READ still WRITE setStill NOTIFY stillChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(double angle READ angle NOTIFY angleChanged)
    Q_PROPERTY(bool sweeping READ sweeping NOTIFY sweepingChanged)

public:
    static constexpr int framesPerSecond = 24;
    // The most often a frame drawn anyway may carry a new angle.
    static constexpr int rideAlongPerSecond = 40;

    explicit ComposerBorderSweep(QObject* parent = nullptr);

    ComposerBorderState borderState() const { return m_state; }
    void setBorderState(ComposerBorderState state);
    bool still() const { return m_still; }
    void setStill(bool still);
    bool active() const { return m_active; }
    void setActive(bool active);
    double angle() const { return m_angle; }
    bool sweeping() const;

    // One frame: publishes the clock's angle unless the last one is less than 1/24 s old or the
    // turn since it is below the state's visible step. The timer calls it; tests call it after
    // moving a manual clock.
    void tick();

    // A frame the window draws anyway (a streaming reply's refresh): it carries the next angle
    // once most of a tick has passed, and the timer waits two ticks from there. While the window
    // draws for other reasons, even more slowly than the sweep's own rate, the sweep rides on
    // those frames and adds none of its own.
    Q_INVOKABLE void frameComing();
    // Until the timer's next tick, in ms; -1 when it does not run.
    int msToNextTick() const { return m_timer.remainingTime(); }

    // The smallest turn, in degrees, of the state's sweep gradient that changes a colour channel
    // of some pixel by one 8-bit step, in either scheme.
    static double visibleStep(ComposerBorderState state);

signals:
    void borderStateChanged();
    void stillChanged();
    void activeChanged();
    void angleChanged();
    void sweepingChanged();

private:
    void restart(bool wasSweeping);
    // Publishes the clock's angle if it has turned by a visible step since the last one.
    void publish(qint64 now);

    ComposerBorderState m_state = ComposerBorderState::Idle;
    bool m_still = false;
    bool m_active = true;
    double m_angle = 0;
    bool m_hasFrame = false;
    qint64 m_lastFrameMs = 0;
    double m_visibleStep = 0;
    StepTimer m_timer;
};
