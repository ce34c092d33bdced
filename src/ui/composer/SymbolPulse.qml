pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit

// A symbol whose continuous effect is an opacity pulse; still when not pulsing, and when it cannot
// be seen (hidden, or in a hidden or minimised window), since a hidden animation still makes the
// window redraw.
QuorIcon {
    id: root

    property bool pulsing: false

    opacity: 1
    SequentialAnimation on opacity {
        id: pulse
        running: root.pulsing && root.visible && root.Window.visibility !== Window.Hidden
                 && root.Window.visibility !== Window.Minimized
        loops: Animation.Infinite
        alwaysRunToEnd: true
        NumberAnimation { to: 0.45; duration: 520; easing.type: Easing.InOutQuad }
        NumberAnimation { to: 1; duration: 520; easing.type: Easing.InOutQuad }
    }
}
