#include "ui/composer/ComposerBorderSweep.h"

#include "platform/Clock.h"
#include "ui/composer/ComposerStyle.h"

ComposerBorderSweep::ComposerBorderSweep(QObject* parent)
    : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(1000 / framesPerSecond + 1);
    connect(&m_timer, &QTimer::timeout, this, &ComposerBorderSweep::tick);
    restart(false);
}

bool ComposerBorderSweep::sweeping() const
{
    return m_active && !m_still && m_state != ComposerBorderState::Disabled;
}

void ComposerBorderSweep::setBorderState(ComposerBorderState state)
{
    if (m_state == state)
        return;
    const bool was = sweeping();
    m_state = state;
    emit borderStateChanged();
    restart(was);
}

void ComposerBorderSweep::setStill(bool still)
{
    if (m_still == still)
        return;
    const bool was = sweeping();
    m_still = still;
    emit stillChanged();
    restart(was);
}

void ComposerBorderSweep::setActive(bool active)
{
    if (m_active == active)
        return;
    const bool was = sweeping();
    m_active = active;
    emit activeChanged();
    restart(was);
}

void ComposerBorderSweep::restart(bool wasSweeping)
{
    if (sweeping()) {
        // A new speed shows at once: the next frame is not held back by the last one.
        m_hasFrame = false;
        tick();
        if (!m_timer.isActive())
            m_timer.start();
    } else {
        m_timer.stop();
    }
    if (wasSweeping != sweeping())
        emit sweepingChanged();
}

void ComposerBorderSweep::tick()
{
    if (!sweeping())
        return;
    Clock* clock = Clock::shared();
    const qint64 now = clock->monotonicMs();
    if (m_hasFrame && (now - m_lastFrameMs) * framesPerSecond < 1000)
        return;
    m_hasFrame = true;
    m_lastFrameMs = now;
    const double angle = ComposerStyle::sweepAngle(clock->now(), ComposerStyle::borderLook(m_state).period);
    if (angle == m_angle)
        return;
    m_angle = angle;
    emit angleChanged();
}
