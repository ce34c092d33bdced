/*
 * Compares each new marker position with the viewport height and reports only the first one within
 * reach.
 */
#include "ui/onboarding/LegalEndDetector.h"

#include <cmath>

void LegalEndDetector::setViewportHeight(double height)
{
    if (height == m_viewportHeight)
        return;
    m_viewportHeight = height;
    emit viewportHeightChanged();
}

void LegalEndDetector::setMarkerPosition(double position)
{
    // NaN never equals itself, so without this each NaN would count as a change.
    if (std::isnan(position))
        position = noMarker;
    if (position == m_markerPosition)
        return;
    m_markerPosition = position;
    emit markerPositionChanged();
    // With a viewport height of 600, a marker at 616 is reached and one at 617 is not.
    if (m_reportedEnd || !(position > 0) || position > m_viewportHeight + slack)
        return;
    // Set before the signals, so a handler that moves the marker can't cause a second report.
    m_reportedEnd = true;
    emit reportedEndChanged();
    emit didReachEnd();
}
