/*
 * Drives a caret's visibility from a half-period timer and a monotonic clock. A change of any
 * setting goes through restart(), which notes the time, shows the caret and starts or stops the
 * timer; tick() then toggles the caret until the idle time has passed since that note.
 */
#include "ui/composer/CaretBlink.h"

#include "platform/Clock.h"

#include <QGuiApplication>
#include <QStyleHints>

CaretBlink::CaretBlink(QObject* parent)
    : QObject(parent)
    , m_flashTime(QGuiApplication::styleHints() ? QGuiApplication::styleHints()->cursorFlashTime() : 1000)
{
    connect(&m_timer, &QTimer::timeout, this, &CaretBlink::tick);
}

void CaretBlink::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    emit activeChanged();
    restart();
}

void CaretBlink::setFlashTime(int ms)
{
    if (m_flashTime == ms)
        return;
    m_flashTime = ms;
    emit flashTimeChanged();
    restart();
}

void CaretBlink::setIdleTimeoutMs(int ms)
{
    if (m_idleTimeoutMs == ms)
        return;
    m_idleTimeoutMs = ms;
    emit idleTimeoutMsChanged();
    restart();
}

void CaretBlink::restart()
{
    m_lastInputMs = Clock::shared()->monotonicMs();
    setShown(true);
    // The platform's own rule: below 2 ms there is no half-period to blink at.
    const bool blinks = m_active && m_flashTime >= 2;
    // A flash time of 1000 gives 500 ms shown and 500 ms hidden; 1 would halve to an interval of
    // 0.
    if (blinks)
        m_timer.setInterval(m_flashTime / 2);
    if (m_timer.runWhile(blinks, true)) // a full half-period shown from now
        emit blinkingChanged();
}

void CaretBlink::tick()
{
    if (!blinking())
        return;
    // Checked before the toggle, so the caret can't come to rest hidden.
    if (Clock::shared()->monotonicMs() - m_lastInputMs >= m_idleTimeoutMs) {
        setShown(true);
        if (m_timer.runWhile(false))
            emit blinkingChanged();
        return;
    }
    setShown(!m_shown);
}

void CaretBlink::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    emit shownChanged();
}
