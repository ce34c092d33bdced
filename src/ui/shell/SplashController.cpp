/*
 * Plays the launch splash as a list of timed steps, each holding a time in milliseconds after the
 * start and a closure that sets fields to their end values. runSequence() fills the list once and
 * calls poll(), which runs the steps that are due and has schedule() set the single-shot timer for
 * the next one. This repeats until finish(), reached as the last step or called from outside,
 * stops the timer and emits finished.
 */
#include "ui/shell/SplashController.h"

#include "platform/Clock.h"
#include "platform/Logging.h"

#include <QPointer>
#include <algorithm>

namespace {
QUOR_LOGGING_CATEGORY(lcSplash, "Splash")

QuorSpringCurve ease(int ms, const QEasingCurve& easing) { return QuorSpringCurve{ms, easing}; }
}

SplashController::SplashController(QObject* parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SplashController::poll);
}

// A curve may outlast the gap to the next step: the halo is set at 80 ms and eases for 460 ms, so
// it is still moving when the icon starts at 170 ms.
QuorSpringCurve SplashController::haloCurve() { return ease(460, QuorMotion::easeOut()); }
QuorSpringCurve SplashController::iconCurve() { return QuorMotion::spring(0.56, 0.67); }
QuorSpringCurve SplashController::shineCurve() { return ease(520, QuorMotion::easeInOut()); }
QuorSpringCurve SplashController::sparkleCurve() { return QuorMotion::spring(0.40, 0.55); }
QuorSpringCurve SplashController::wordCurve() { return QuorMotion::spring(0.42, 0.76); }
QuorSpringCurve SplashController::taglineCurve() { return QuorMotion::spring(0.48, 0.72); }
QuorSpringCurve SplashController::typingCurve() { return ease(520, QuorMotion::easeOut()); }
QuorSpringCurve SplashController::floatCurve() { return ease(850, QuorMotion::easeInOut()); }

void SplashController::runSequence(bool reduceMotion)
{
    // finish() can come before the first run, and no timeline may start after it.
    if (m_started || m_didFinish)
        return;
    m_started = true;
    m_startMs = Clock::shared()->monotonicMs();
    // The start benchmark times the process up to this line.
    qCDebug(lcSplash) << "splash timeline started";
    // Each stored step owns a copy of its edit, since this local is gone when the timer runs it.
    // The signal follows the whole edit, so a step's fields change together for the view.
    auto changed = [this](auto&& edit) {
        return [this, edit] {
            edit();
            emit stateChanged();
        };
    };
    if (reduceMotion) {
        m_animated = false;
        emit animatedChanged();
        applyFinalState();
        m_steps = {{reducedFinishMs, [this] { finish(); }}};
    } else {
        // Times must ascend, because poll() stops at the first step that is not yet due.
        m_steps = {
            {80, changed([this] {
                 m_haloTrim = 1;
                 m_haloRotation = 0;
             })},
            {170, changed([this] {
                 m_iconOpacity = 1;
                 m_iconScale = 1;
                 m_iconRotation = 0;
                 m_iconBlur = 0;
                 m_iconYOffset = 0;
             })},
            {430, changed([this] {
                 m_shineX = 1.6;
                 m_sparkleOpacity = 1;
                 m_sparkleScale = 1;
             })},
            {530, changed([this] {
                 m_quorOpacity = 1;
                 m_quorOffset = 0;
                 m_quorBlur = 0;
             })},
            {610, changed([this] {
                 m_spanOpacity = 1;
                 m_spanOffset = 0;
                 m_spanBlur = 0;
             })},
            {770, changed([this] {
                 m_agentsOpacity = 1;
                 m_agentsOffset = 0;
                 m_agentsBlur = 0;
             })},
            {850, changed([this] {
                 m_typingProgress = 1;
                 m_connectorProgress = 1;
             })},
            {1060, changed([this] { m_floating = true; })},
            {finishMs, [this] { finish(); }},
        };
    }
    poll();
}

// Repeats the end values of the animated steps, so a value changed in one place must change in the
// other, or Reduce Motion ends in a different picture.
void SplashController::applyFinalState()
{
    m_haloTrim = 1;
    m_haloRotation = 0;
    m_iconOpacity = 1;
    m_iconScale = 1;
    m_iconRotation = 0;
    m_iconBlur = 0;
    m_iconYOffset = 0;
    m_shineX = 1.6;
    m_sparkleOpacity = 1;
    m_sparkleScale = 1;
    m_quorOpacity = 1;
    m_quorOffset = 0;
    m_quorBlur = 0;
    m_spanOpacity = 1;
    m_spanOffset = 0;
    m_spanBlur = 0;
    m_agentsOpacity = 1;
    m_agentsOffset = 0;
    m_agentsBlur = 0;
    m_typingProgress = 1;
    m_connectorProgress = 1;
    emit stateChanged();
}

void SplashController::finish()
{
    if (m_didFinish)
        return;
    // Nothing of the timeline is left to run once the splash is done.
    m_timer.stop();
    // Also ends the loop in poll() when finish() is running as one of its steps.
    m_next = m_steps.size();
    m_didFinish = true;
    emit stateChanged();
    emit finished();
}

void SplashController::poll()
{
    // Read once per call, so a late poll catches up in order: at 600 ms the steps at 80, 170, 430
    // and 530 run, and 610 waits.
    const qint64 elapsed = Clock::shared()->monotonicMs() - m_startMs;
    // Finishing may make the view let go of this controller.
    const QPointer<SplashController> self(this);
    while (m_next < m_steps.size() && m_steps[m_next].atMs <= elapsed) {
        // Advanced before the step runs, so a nested poll() does not repeat it and finish() can
        // move the index to the end.
        const std::size_t at = m_next++;
        m_steps[at].apply();
        if (!self)
            return;
    }
    schedule();
}

void SplashController::schedule()
{
    if (m_next >= m_steps.size()) {
        m_timer.stop();
        return;
    }
    // The clock is read again because the steps took time. A step that has become due meanwhile
    // gets 1 ms, so it runs from the event loop and not from here.
    const qint64 elapsed = Clock::shared()->monotonicMs() - m_startMs;
    m_timer.start(int(std::max<qint64>(1, m_steps[m_next].atMs - elapsed)));
}
