/*
 * Lets animations advance on frames a window draws anyway. WindowFrameSync watches the window's
 * update requests, announces each coming frame and swallows the follow-up request that its
 * listeners' own changes caused. FrameTap passes the announcement on for one chosen window while
 * enabled. FrameClock turns it into elapsed time and falls back on its StepTimer when frames stay
 * away, both paths meeting in take().
 */
#include "ui/kit/FrameSync.h"

#include "platform/Clock.h"

#include <QEvent>
#include <QtQuick/private/qquickwindow_p.h>

WindowFrameSync* WindowFrameSync::of(QQuickWindow* window)
{
    if (!window)
        return nullptr;
    // One filter per window: the constructor parents the object to the window, which lets this
    // search find it and ends its life with the window's.
    if (auto* sync = window->findChild<WindowFrameSync*>(QString(), Qt::FindDirectChildrenOnly))
        return sync;
    return new WindowFrameSync(window);
}

WindowFrameSync::WindowFrameSync(QQuickWindow* window)
    : QObject(window)
    , m_window(window)
{
    window->installEventFilter(this);
}

bool WindowFrameSync::nothingChanged() const
{
    const QQuickWindowPrivate* d = QQuickWindowPrivate::get(m_window);
    // Changed items, items waiting for polish and scene graph nodes waiting for deletion each give
    // a frame work to do; all three must be empty.
    return d->dirtyItemList == nullptr && d->itemsToPolish.isEmpty() && d->cleanupNodeList.isEmpty();
}

bool WindowFrameSync::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window || event->type() != QEvent::UpdateRequest)
        return false;
    if (m_echoExpected) {
        // Cleared whether or not the frame is dropped, so one echo excuses at most one request. If
        // something did change, the request goes on as an ordinary frame.
        m_echoExpected = false;
        if (nothingChanged()) {
            ++m_letGo;
            return true;
        }
    }
    // The window cleared its pending request before this one came; one made while the listeners
    // take their step is only the echo of their changes, which this frame draws.
    QWindowPrivate* d = QQuickWindowPrivate::get(m_window);
    // Must be read before the signal: a request already pending came from someone else and must
    // not be taken for an echo.
    const bool pendingBefore = d->updateRequestPending;
    emit frameComing();
    m_echoExpected = !pendingBefore && d->updateRequestPending;
    return false;
}

FrameTap::FrameTap(QObject* parent)
    : QObject(parent)
{
}

void FrameTap::setWindow(QQuickWindow* window)
{
    if (m_window == window)
        return;
    m_window = window;
    reconnect();
    emit windowChanged();
}

void FrameTap::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    reconnect();
    emit enabledChanged();
}

void FrameTap::reconnect()
{
    // Dropping the old connection first keeps a tap from hearing a frame twice. A disabled tap
    // never asks for the window's filter, so it does not create one.
    disconnect(m_connection);
    if (m_enabled && m_window)
        m_connection = connect(WindowFrameSync::of(m_window), &WindowFrameSync::frameComing, this, &FrameTap::frameComing);
}

FrameClock::FrameClock(QObject* parent)
    : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setStep(stepMs());
    connect(&m_timer, &QTimer::timeout, this, &FrameClock::tick);
    // A FrameTap starts enabled; without this, setting a window on a stopped clock would connect
    // it at once.
    m_tap.setEnabled(false);
    connect(&m_tap, &FrameTap::frameComing, this, &FrameClock::frameComing);
    connect(&m_tap, &FrameTap::windowChanged, this, &FrameClock::windowChanged);
}

void FrameClock::setRunning(bool running)
{
    if (m_running == running)
        return;
    m_running = running;
    m_tap.setEnabled(running);
    m_timer.runWhile(running, true);
    const qint64 now = Clock::shared()->monotonicMs();
    m_startMs = now;
    m_lastMs = now;
    // Stopping returns `elapsed` to 0 as well, so views fall back to their starting look.
    if (m_elapsed != 0) {
        m_elapsed = 0;
        emit elapsedChanged();
    }
    emit runningChanged();
}

void FrameClock::setFramesPerSecond(int framesPerSecond)
{
    // Bounded before the comparison, so asking for 0 while at 1 signals no change.
    framesPerSecond = qMax(1, framesPerSecond);
    if (m_framesPerSecond == framesPerSecond)
        return;
    m_framesPerSecond = framesPerSecond;
    m_timer.setStep(stepMs());
    emit framesPerSecondChanged();
}

void FrameClock::tick()
{
    if (!m_running)
        return;
    const qint64 now = Clock::shared()->monotonicMs();
    // A timer may fire a little early; a frame that took the time within most of a step has
    // shown it recently enough.
    if ((now - m_lastMs) * 4 < stepMs() * 3)
        return;
    m_timer.steppedAlone();
    take(now);
}

void FrameClock::frameComing()
{
    if (!m_running)
        return;
    take(Clock::shared()->monotonicMs());
    m_timer.rodeAlong();
}

void FrameClock::take(qint64 now)
{
    // Noted even when `elapsed` stays the same, since tick() measures from the last take, not the
    // last change.
    m_lastMs = now;
    const double elapsed = double(now - m_startMs);
    if (elapsed == m_elapsed)
        return;
    m_elapsed = elapsed;
    emit elapsedChanged();
}

double FrameClock::eased(const QEasingCurve& curve, double progress)
{
    // Only the input is bounded; an overshooting curve can still return values outside 0 to 1.
    return curve.valueForProgress(qBound(0.0, progress, 1.0));
}

double FrameClock::easedBy(int type, double progress)
{
    return eased(QEasingCurve(QEasingCurve::Type(type)), progress);
}
