#pragma once

#include <QObject>
#include <limits>
#include <qqmlintegration.h>

// Tells once when the end of a legal document has come into view. The reader feeds it the
// height of its visible area and the top of its end marker, measured from the top of that area.
// The end counts as reached when the marker lies below the top edge and at most 16 points below
// the bottom edge. Only a change of the marker's position runs the test: a new viewport height
// alone does not, even when it brings the marker into view.
class LegalEndDetector : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double viewportHeight READ viewportHeight WRITE setViewportHeight NOTIFY viewportHeightChanged)
    Q_PROPERTY(double markerPosition READ markerPosition WRITE setMarkerPosition NOTIFY markerPositionChanged)
    Q_PROPERTY(bool reportedEnd READ reportedEnd NOTIFY reportedEndChanged)

public:
    // Where an absent marker sits: never reached.
    static constexpr double noMarker = std::numeric_limits<double>::max();
    static constexpr double slack = 16;

    using QObject::QObject;

    double viewportHeight() const { return m_viewportHeight; }
    void setViewportHeight(double height);
    double markerPosition() const { return m_markerPosition; }
    // A position that is not a number counts as no marker.
    void setMarkerPosition(double position);
    bool reportedEnd() const { return m_reportedEnd; }

signals:
    void viewportHeightChanged();
    void markerPositionChanged();
    void reportedEndChanged();
    void didReachEnd();

private:
    double m_viewportHeight = 0;
    double m_markerPosition = noMarker;
    bool m_reportedEnd = false;
};
