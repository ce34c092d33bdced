pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Shell

// A transparent strip that turns a drag starting on it into horizontal translation and velocity
// reports (`panChanged`, `panEnded`), negated for right-to-left. Where drags may start is the
// host's business: it sizes and places the strip. Setting `present` false mid-drag (the host no
// longer wants the strip) ends the drag at once with its last values.
Item {
    id: root

    property bool isRightToLeft: false
    property bool present: true
    readonly property bool isTracking: tracker.isTracking

    signal panChanged(real translation)
    signal panEnded(real translation, real velocity)

    visible: present
    onPresentChanged: {
        if (!root.present)
            tracker.dismantle()
    }
    Component.onDestruction: tracker.dismantle()

    LeadingEdgePanTracker {
        id: tracker
        isRightToLeft: root.isRightToLeft
        onChanged: translation => root.panChanged(translation)
        onEnded: (translation, velocity) => root.panEnded(translation, velocity)
    }

    DragHandler {
        id: pan
        objectName: "edgePan"
        target: null
        enabled: root.present

        // The release resets the point's velocity; the end reports what the drag last moved at.
        property real lastTranslation: 0
        property real lastVelocity: 0

        onActiveChanged: {
            if (pan.active) {
                pan.lastTranslation = pan.translation.x
                pan.lastVelocity = pan.centroid.velocity.x
                tracker.reportBegin(pan.lastTranslation, pan.lastVelocity)
            } else {
                tracker.reportEnd(pan.lastTranslation, pan.lastVelocity)
            }
        }
        onTranslationChanged: {
            if (!pan.active)
                return
            pan.lastTranslation = pan.translation.x
            pan.lastVelocity = pan.centroid.velocity.x
            tracker.reportMove(pan.lastTranslation, pan.lastVelocity)
        }
    }
}
