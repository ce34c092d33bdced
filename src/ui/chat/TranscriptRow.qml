pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit
import Quorspan.Chat

// One message row of the transcript: inset 16 from the sides, fading and shrinking slightly as
// it scrolls out of view. A message added while the list is shown moves in from below with a
// fade (a user's message also grows from 0.96); a removed one fades out. Under Reduce Motion
// both are fades alone.
Item {
    id: row

    property bool isUser: false
    default property alias content: holder.data
    readonly property ListView view: ListView.view
    readonly property bool reduceMotion: QuorTheme.reduceMotion
    property real entrance: 1

    x: 16
    width: row.view ? row.view.width - 32 : 0
    height: holder.height
    ScrollAppear.enabled: true

    Item {
        id: holder
        width: row.width
        height: childrenRect.height
        opacity: row.entrance
        transform: [
            Scale {
                origin.x: holder.width / 2
                origin.y: holder.height / 2
                xScale: row.isUser && !row.reduceMotion ? 0.96 + 0.04 * row.entrance : 1
                yScale: xScale
            },
            Translate {
                y: row.reduceMotion ? 0 : (1 - row.entrance) * 24
            }
        ]
    }

    ListView.onAdd: {
        row.entrance = 0
        enter.restart()
    }
    ListView.onRemove: {
        row.ListView.delayRemove = true
        leave.restart()
    }

    NumberAnimation {
        id: enter
        target: row
        property: "entrance"
        to: 1
        duration: QuorMotion.snappy.duration
        easing: QuorMotion.snappy.easing
    }
    SequentialAnimation {
        id: leave
        NumberAnimation { target: holder; property: "opacity"; to: 0; duration: QuorMotion.snappy.duration; easing: QuorMotion.snappy.easing }
        ScriptAction { script: row.ListView.delayRemove = false }
    }
}
