pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit

// Stands in for a behind-window effect, which a Qt window cannot have across Linux desktops:
// the window's own content under the title area, blurred, at a fixed strength whether the window
// is active or not.
QuorMaterial {
    opacity: QuorKitRules.metrics.behindWindowOpacity
}
