/*
 * Turns clock time into the angle of the composer's border. The timer's tick() and frameComing()
 * each test the age of the last frame against their own limit, and both end in publish(), which
 * drops turns too small to see. The setters all lead to restart(), which refreshes that threshold
 * and runs or stops the timer. Frame spacing is measured with monotonicMs(), while the angle is
 * computed from now(), so a skipped frame does not slow the sweep.
 */
#include "ui/composer/ComposerBorderSweep.h"

#include "platform/Clock.h"
#include "ui/composer/ComposerStyle.h"

#include <algorithm>
#include <cmath>

ComposerBorderSweep::ComposerBorderSweep(QObject* parent)
    : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    // 1000 / 24 is 41 in whole numbers, and a frame 41 ms old still fails the age test in tick()
    // (41 * 24 = 984). The added 1 makes it 42 ms, which passes (1008).
    m_timer.setStep(1000 / framesPerSecond + 1);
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
    // Read before the field changes, so that restart() can tell whether sweeping() flipped.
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
    m_visibleStep = visibleStep(m_state);
    if (sweeping()) {
        // A new speed shows at once: the next frame is not held back by the last one.
        m_hasFrame = false;
        tick();
    }
    m_timer.runWhile(sweeping());
    if (wasSweeping != sweeping())
        emit sweepingChanged();
}

void ComposerBorderSweep::tick()
{
    if (!sweeping())
        return;
    const qint64 now = Clock::shared()->monotonicMs();
    if (m_hasFrame && (now - m_lastFrameMs) * framesPerSecond < 1000)
        return;
    m_timer.steppedAlone();
    publish(now);
}

void ComposerBorderSweep::frameComing()
{
    if (!sweeping())
        return;
    const qint64 now = Clock::shared()->monotonicMs();
    // A frame 25 ms old passes (25 * 40 = 1000), one of 24 ms does not.
    if (m_hasFrame && (now - m_lastFrameMs) * rideAlongPerSecond < 1000)
        return;
    publish(now);
    m_timer.rodeAlong();
}

void ComposerBorderSweep::publish(qint64 now)
{
    const double angle = ComposerStyle::sweepAngle(Clock::shared()->now(), ComposerStyle::borderLook(m_state).period);
    if (m_hasFrame) {
        // Wraps across zero: from 359° to 2° is 2 - 359 + 360 = 3°. The test below takes the
        // shorter way round, so a step backwards counts by its size too.
        const double turn = std::fmod(angle - m_angle + 360.0, 360.0);
        // Returning here leaves m_angle and m_lastFrameMs alone, so small turns add up against the
        // last published angle until they reach the step.
        if (std::min(turn, 360.0 - turn) < m_visibleStep)
            return;
    }
    m_hasFrame = true;
    m_lastFrameMs = now;
    if (angle == m_angle)
        return;
    m_angle = angle;
    emit angleChanged();
}

double ComposerBorderSweep::visibleStep(ComposerBorderState state)
{
    // Neighbouring stops of the conical gradient lie 360 / (stops - 1) degrees apart, and a pixel's
    // colour moves linearly between them (premultiplied, as painted); a stroke's coverage and
    // opacity only scale that down.
    double steepest = 0; // 8-bit steps per degree
    for (bool dark : {false, true}) {
        const QList<QColor> colors = ComposerStyle::sweepColors(state, dark);
        const double spacing = 360.0 / double(std::max<qsizetype>(1, colors.size() - 1));
        for (qsizetype i = 1; i < colors.size(); ++i) {
            const QRgb a = colors[i - 1].rgba();
            const QRgb b = colors[i].rgba();
            const auto premultiplied = [](QRgb c, int channel) { return channel * qAlpha(c) / 255.0; };
            const double deltas[] = {
                std::abs(premultiplied(a, qRed(a)) - premultiplied(b, qRed(b))),
                std::abs(premultiplied(a, qGreen(a)) - premultiplied(b, qGreen(b))),
                std::abs(premultiplied(a, qBlue(a)) - premultiplied(b, qBlue(b))),
                std::abs(double(qAlpha(a) - qAlpha(b))),
            };
            steepest = std::max(steepest, *std::max_element(std::begin(deltas), std::end(deltas)) / spacing);
        }
    }
    // A channel that moves by 45 between stops 90° apart changes 0.5 steps per degree, so 2° is
    // the smallest visible turn. A flat gradient gives 360, which the shorter way round (at most
    // 180°) never reaches: only the first frame after a restart goes out.
    return steepest > 0 ? 1.0 / steepest : 360.0;
}
