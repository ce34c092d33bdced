pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit

// The bar after a reply that is still arriving: fades out and back in, 0.6 s each way, while
// shown; a steady bar under Reduce Motion. Not announced.
Rectangle {
    id: root
    property bool reduceMotion: QuorTheme.reduceMotion

    implicitWidth: 2
    implicitHeight: 14
    radius: 1
    color: Qt.rgba(QuorTheme.primaryStyle.r, QuorTheme.primaryStyle.g, QuorTheme.primaryStyle.b, QuorTheme.primaryStyle.a * 0.6)
    Accessible.ignored: true

    SequentialAnimation on opacity {
        running: root.visible && !root.reduceMotion
        loops: Animation.Infinite
        onRunningChanged: if (!running) root.opacity = 1
        NumberAnimation { to: 0; duration: 600; easing.type: Easing.InOutQuad }
        NumberAnimation { to: 1; duration: 600; easing.type: Easing.InOutQuad }
    }
}
