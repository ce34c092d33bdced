pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit
import Quorspan.Chat

// One conditional row of the bottom bar. It enters from the bottom edge with a fade (or
// scales from 0.85 with `scalesIn`), and by opacity alone under Reduce Motion; while hidden it
// takes no room, no clicks and no accessibility focus.
Item {
    id: root

    property bool shown: false
    property bool scalesIn: false
    default property alias content: holder.data

    readonly property real progress: root.shown ? 1 : 0
    property real shownProgress: root.progress

    visible: root.shownProgress > 0
    implicitHeight: holder.childrenRect.height * root.shownProgress
    height: implicitHeight
    clip: root.shownProgress < 1
    enabled: root.shown

    Behavior on shownProgress {
        NumberAnimation {
            duration: QuorTheme.reduceMotion ? 0 : QuorMotion.snappy.duration
            easing: QuorMotion.snappy.easing
        }
    }

    Item {
        id: holder
        width: root.width
        height: childrenRect.height
        opacity: root.shownProgress
        scale: root.scalesIn && !QuorTheme.reduceMotion ? 0.85 + 0.15 * root.shownProgress : 1
        y: root.scalesIn || QuorTheme.reduceMotion ? 0 : (1 - root.shownProgress) * height
    }
}
