pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit

// A symbol whose continuous effect is an opacity pulse; still when not pulsing.
QuorIcon {
    id: root

    property bool pulsing: false

    opacity: 1
    SequentialAnimation on opacity {
        running: root.pulsing
        loops: Animation.Infinite
        alwaysRunToEnd: true
        NumberAnimation { to: 0.45; duration: 520; easing.type: Easing.InOutQuad }
        NumberAnimation { to: 1; duration: 520; easing.type: Easing.InOutQuad }
    }
}
