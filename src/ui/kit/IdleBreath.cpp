#include "ui/kit/IdleBreath.h"

#include "platform/Clock.h"
#include "ui/kit/QuorMotion.h"

IdleBreath::IdleBreath(QObject* parent)
    : QObject(parent)
{
    m_timer.setInterval(1000 / stepsPerSecond);
    connect(&m_timer, &QTimer::timeout, this, &IdleBreath::step);
}

double IdleBreath::breathAt(qint64 elapsedMs)
{
    static const QEasingCurve curve = QuorMotion::easeInOut();
    const qint64 within = elapsedMs % (2 * halfPeriodMs);
    const double progress = double(within < halfPeriodMs ? within : 2 * halfPeriodMs - within) / halfPeriodMs;
    return curve.valueForProgress(progress);
}

void IdleBreath::setRunning(bool running)
{
    if (m_running == running)
        return;
    const bool was = ticking();
    m_running = running;
    if (!running) {
        m_elapsedMs = 0;
        publish(0);
    }
    emit runningChanged();
    update(was);
}

void IdleBreath::setPaused(bool paused)
{
    if (m_paused == paused)
        return;
    const bool was = ticking();
    m_paused = paused;
    emit pausedChanged();
    update(was);
}

void IdleBreath::update(bool wasTicking)
{
    if (ticking() == wasTicking)
        return;
    if (ticking()) {
        // The time spent paused is not breathing time: the breath picks up where it stopped.
        m_lastStepMs = Clock::shared()->monotonicMs();
        m_timer.start();
    } else {
        if (m_running)
            advance(); // the time up to the pause still counts
        m_timer.stop();
    }
    emit tickingChanged();
}

void IdleBreath::step()
{
    if (ticking())
        advance();
}

void IdleBreath::advance()
{
    const qint64 now = Clock::shared()->monotonicMs();
    m_elapsedMs += std::max<qint64>(0, now - m_lastStepMs);
    m_lastStepMs = now;
    publish(breathAt(m_elapsedMs));
}

void IdleBreath::publish(double breath)
{
    if (breath == m_breath)
        return;
    m_breath = breath;
    emit breathChanged();
}
