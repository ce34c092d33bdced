pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorspan.Kit
import Quorspan.Shell

// The chrome of the frameless window around everything it shows: beneath the content, the
// background that moves the window; above it, the edges that resize it and the one set of window
// controls, at the leading end of the title band on every screen.
Item {
    id: frame
    objectName: "windowFrame"

    default property alias content: holder.data

    WindowMoveArea {
        objectName: "windowMoveArea"
        anchors.fill: parent
    }

    Item {
        id: holder
        anchors.fill: parent
    }

    WindowResizeBorder {
        objectName: "windowResizeBorder"
        anchors.fill: parent
    }

    // The controls sit beside the popup overlay, above it: a modal sheet's overlay takes every
    // press beneath it, so under it the close control only dismissed the sheet and the window
    // (and with it the process) stayed. The frame fills the window, so the place is the same.
    QuorWindowControls {
        readonly property Item overlay: frame.Overlay.overlay
        objectName: "windowControls"
        parent: overlay && overlay.parent ? overlay.parent : frame
        z: overlay ? overlay.z + 1 : 0
        x: QuorKitRules.metrics.windowControlsLeading
        y: (QuorKitRules.metrics.titleBandHeight - height) / 2
    }
}
