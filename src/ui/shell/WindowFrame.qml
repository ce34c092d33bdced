pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Shell

// The chrome of the frameless window around everything it shows: beneath the content, the
// background that moves the window; above it, the edges that resize it.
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
}
