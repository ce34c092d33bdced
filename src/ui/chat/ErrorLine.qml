pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit
import Quorspan.Chat

// The engine's last error under the transcript. It comes and goes with the snappy spring (in
// from the bottom with a fade; a fade alone under Reduce Motion). When one error replaces
// another the line shakes: a counter runs up by one over 0.3 s and the line is offset by
// 3 × sin(counter × 4π), twice left and right and back to rest. The counter starts at 0 each
// time the line appears; the first error never shakes, nor anything under Reduce Motion.
Item {
    id: root
    objectName: "errorLine"

    // The error text; empty when there is none.
    required property string message
    property bool reduceMotion: QuorTheme.reduceMotion

    // The text on screen: it stays while the line leaves.
    property string shownText: ""
    readonly property bool present: root.message !== ""
    property real presence: 0
    property real shakes: 0
    property real shakeTarget: 0
    readonly property real offset: root.reduceMotion || root.shakes === 0 ? 0 : 3 * Math.sin(root.shakes * Math.PI * 4)

    implicitHeight: (label.implicitHeight) * root.presence
    height: implicitHeight
    visible: root.presence > 0
    clip: root.presence < 1

    Component.onCompleted: {
        if (root.present) {
            root.shownText = root.message
            root.presence = 1
        }
    }
    onMessageChanged: {
        if (root.message === "") {
            leave.restart()
            return
        }
        const appearing = root.shownText === "" || root.presence === 0 || leave.running
        leave.stop()
        if (appearing) {
            // A new line: a new counter.
            shake.stop()
            root.shakes = 0
            root.shakeTarget = 0
            root.shownText = root.message
            enter.restart()
            return
        }
        root.shownText = root.message
        if (!root.reduceMotion) {
            root.shakeTarget += 1
            shake.restart()
        }
    }

    NumberAnimation {
        id: enter
        target: root
        property: "presence"
        to: 1
        duration: root.reduceMotion ? 0 : QuorMotion.snappy.duration
        easing: QuorMotion.snappy.easing
    }
    SequentialAnimation {
        id: leave
        NumberAnimation {
            target: root
            property: "presence"
            to: 0
            duration: root.reduceMotion ? 0 : QuorMotion.snappy.duration
            easing: QuorMotion.snappy.easing
        }
        ScriptAction { script: root.shownText = "" }
    }
    NumberAnimation {
        id: shake
        target: root
        property: "shakes"
        to: root.shakeTarget
        duration: 300
        easing.type: Easing.Linear
    }

    Text {
        id: label
        // Text items are not exposed on their own: readers (and the desktop journeys) need the words.
        Accessible.role: Accessible.StaticText
        Accessible.name: label.text
        objectName: "errorText"
        x: 4 + root.offset
        y: root.reduceMotion ? 0 : (1 - root.presence) * height
        width: root.width - 8
        opacity: root.presence
        text: root.shownText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.family: QuorTheme.body.family
        font.pointSize: QuorTheme.body.pointSize
        color: QuorTheme.danger
    }
}
