pragma ComponentBehavior: Bound
import QtQuick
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

    QuorWindowControls {
        objectName: "windowControls"
        x: QuorKitRules.metrics.windowControlsLeading
        y: (QuorKitRules.metrics.titleBandHeight - height) / 2
    }
}
