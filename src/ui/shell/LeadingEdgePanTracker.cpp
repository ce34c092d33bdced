/*
 * Drag reports enter through `handle`, which flips them for right-to-left, keeps the latest pair
 * and emits `changed` or `ended`. `dismantle` uses that kept pair to finish a drag whose end has
 * not arrived, then mutes further reports until the next `began`.
 */
#include "ui/shell/LeadingEdgePanTracker.h"

LeadingEdgePanTracker::LeadingEdgePanTracker(QObject* parent) : QObject(parent) {}

// Destruction in mid-drag still emits `ended`, so a receiver is not left waiting.
LeadingEdgePanTracker::~LeadingEdgePanTracker() { dismantle(); }

void LeadingEdgePanTracker::setIsRightToLeft(bool rtl)
{
    if (m_isRightToLeft == rtl)
        return;
    m_isRightToLeft = rtl;
    emit isRightToLeftChanged();
}

void LeadingEdgePanTracker::setTracking(bool tracking)
{
    if (m_isTracking == tracking)
        return;
    m_isTracking = tracking;
    emit trackingChanged();
}

void LeadingEdgePanTracker::handle(PanPhase phase, double translation, double velocity)
{
    const double sign = m_isRightToLeft ? -1 : 1;
    const double t = sign * translation;
    const double v = sign * velocity;
    switch (phase) {
    case PanPhase::began:
        m_dismantled = false;
        [[fallthrough]];
    case PanPhase::changed:
        // A `changed` without a `began` also starts tracking, unless the strip was dismantled
        // since the last `began`.
        if (m_dismantled)
            return;
        setTracking(true);
        // Kept after the flip, so `dismantle` emits them without applying the sign again.
        m_lastTranslation = t;
        m_lastVelocity = v;
        emit changed(t);
        return;
    case PanPhase::ended:
    case PanPhase::cancelled:
    case PanPhase::failed:
        if (m_dismantled)
            return; // the strip already reported this drag's end when it went away
        setTracking(false);
        m_lastTranslation = t;
        m_lastVelocity = v;
        emit ended(t, v);
        return;
    case PanPhase::possible:
        return;
    }
}

void LeadingEdgePanTracker::dismantle()
{
    if (!m_isTracking)
        return;
    // Cleared first, so that whichever path comes first ends the drag, and only once.
    setTracking(false);
    m_dismantled = true;
    emit ended(m_lastTranslation, m_lastVelocity);
}
