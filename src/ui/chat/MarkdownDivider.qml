pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit

// A thematic break: a short accent capsule, then a hairline across the rest of the width.
Item {
    id: root
    implicitHeight: 2
    Accessible.ignored: true

    Rectangle {
        id: capsule
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: 2
        radius: 1
        color: QuorTheme.accent
    }
    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        x: capsule.width + 8
        width: Math.max(0, root.width - x)
        height: 0.75
        color: QuorTheme.separator
    }
}
