/*
 * Turns monotonic clock time into the 0 to 1 height of a slow breath and works out when the
 * stepping timer may rest. Time enters through advance(), which adds what has passed since
 * m_lastStepMs to m_elapsedMs and publishes the new height. A change of running, a pause or a stir
 * notes breathing() and ticking() first, changes the flags, then ends in settle(), which sets the
 * timer and sends the signals for what differs.
 */
#include "ui/kit/IdleBreath.h"

#include "platform/Clock.h"
#include "ui/kit/QuorMotion.h"
#include "ui/kit/WindowWatch.h"

#include <QEvent>

IdleBreath::IdleBreath(QObject* parent)
    : QObject(parent)
{
    m_timer.setInterval(1000 / stepsPerSecond);
    connect(&m_timer, &QTimer::timeout, this, &IdleBreath::step);
}

double IdleBreath::breathAt(qint64 elapsedMs)
{
    static const QEasingCurve curve = QuorMotion::easeInOut();
    // The second half of each 12400 ms cycle mirrors the first: 9300 ms gives 12400 - 9300 = 3100,
    // so progress is 0.5 on the way down.
    const qint64 within = elapsedMs % (2 * halfPeriodMs);
    const double progress = double(within < halfPeriodMs ? within : 2 * halfPeriodMs - within) / halfPeriodMs;
    return curve.valueForProgress(progress);
}

qint64 IdleBreath::risingAt(double breath)
{
    // The ease rises monotonically: halve the rise until the step is under a millisecond.
    qint64 low = 0;
    qint64 high = halfPeriodMs;
    while (high - low > 1) {
        const qint64 middle = (low + high) / 2;
        (breathAt(middle) < breath ? low : high) = middle;
    }
    return breathAt(high) - breath <= breath - breathAt(low) ? high : low;
}

void IdleBreath::setRunning(bool running)
{
    if (m_running == running)
        return;
    const bool wasBreathing = breathing();
    const bool wasTicking = ticking();
    m_running = running;
    m_inBout = false;
    m_elapsedMs = 0;
    if (!running)
        publish(0);
    emit runningChanged();
    if (running)
        stir(); // switched on: a bout from rest
    else
        settle(wasBreathing, wasTicking);
}

void IdleBreath::setPaused(bool paused)
{
    if (m_paused == paused)
        return;
    const bool wasBreathing = breathing();
    const bool wasTicking = ticking();
    if (wasTicking)
        advance(); // the time up to the pause still counts
    m_paused = paused;
    emit pausedChanged();
    settle(wasBreathing, wasTicking);
}

void IdleBreath::setWindow(QWindow* window)
{
    if (watchWindow(this, m_window, window))
        emit windowChanged();
}

void IdleBreath::setBoutMs(int ms)
{
    if (m_boutMs == ms)
        return;
    m_boutMs = ms;
    emit boutMsChanged();
}

bool IdleBreath::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
        stir();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void IdleBreath::stir()
{
    if (!m_running)
        return;
    const bool wasBreathing = breathing();
    const bool wasTicking = ticking();
    if (wasTicking)
        advance(); // the bout is measured from now
    if (!m_inBout) {
        m_inBout = true;
        m_elapsedMs = 0;
    } else if (m_elapsedMs > m_boutEndMs) {
        // Easing back: the swing goes on from the height it has, rising.
        m_elapsedMs = risingAt(m_breath);
    }
    // The end is kept in breathing time, not clock time, so a pause does not shorten the bout.
    // With 4500 ms, a stir 3000 ms into a bout moves the end to 7500; a negative length counts as
    // 0 and the ease back starts at once.
    m_boutEndMs = m_elapsedMs + std::max(0, m_boutMs);
    settle(wasBreathing, wasTicking);
}

void IdleBreath::step()
{
    if (!ticking())
        return;
    const bool wasBreathing = breathing();
    advance();
    // The guard above has shown that ticking() held before the step, hence the plain true.
    settle(wasBreathing, true);
}

void IdleBreath::advance()
{
    const qint64 now = Clock::shared()->monotonicMs();
    // A clock reading earlier than the last one adds nothing, so breathing time does not run
    // backwards.
    m_elapsedMs += std::max<qint64>(0, now - m_lastStepMs);
    m_lastStepMs = now;
    if (!m_inBout || m_elapsedMs <= m_boutEndMs) {
        publish(breathAt(m_elapsedMs));
        return;
    }
    const qint64 easing = m_elapsedMs - m_boutEndMs;
    if (easing >= settleMs) {
        // The bout is over: at rest until the next stir.
        m_inBout = false;
        m_elapsedMs = 0;
        publish(0);
        return;
    }
    static const QEasingCurve curve = QuorMotion::easeInOut();
    // The height reached at the end of the swing is scaled down to 0, so the ease back starts from
    // it without a jump.
    publish(breathAt(m_boutEndMs) * (1 - curve.valueForProgress(double(easing) / settleMs)));
}

void IdleBreath::settle(bool wasBreathing, bool wasTicking)
{
    // The time spent paused is not breathing time: the breath picks up where it stopped.
    if (m_timer.runWhile(ticking()) && ticking())
        m_lastStepMs = Clock::shared()->monotonicMs();
    if (ticking() != wasTicking)
        emit tickingChanged();
    if (breathing() != wasBreathing)
        emit breathingChanged();
}

void IdleBreath::publish(double breath)
{
    if (breath == m_breath)
        return;
    m_breath = breath;
    emit breathChanged();
}
