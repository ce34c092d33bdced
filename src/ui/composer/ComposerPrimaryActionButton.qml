pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit
import Quorspan.Composer

// The round send button, the stop button while a reply is generated. Disabled only when nothing
// runs and nothing can be sent: a running request can always be stopped.
ComposerCircularButton {
    id: root

    property bool isRunning: false
    property bool canSend: false
    property bool reduceMotion: QuorTheme.reduceMotion

    readonly property var colors: ComposerStyle.primaryButtonColors(QuorTheme.dark, root.isRunning, root.canSend)
    readonly property var curve: QuorMotion.spring(0.22, 1.0)
    readonly property int changeMs: root.reduceMotion ? 120 : root.curve.duration

    objectName: "composerPrimaryButton"
    enabled: root.isRunning || root.canSend
    text: root.isRunning ? "Stop generating" : "Send message"

    component Fade: NumberAnimation {
        duration: root.changeMs
        easing: root.reduceMotion ? QuorMotion.easeOut : root.curve.easing
    }
    component Tint: ColorAnimation {
        duration: root.changeMs
        easing: root.reduceMotion ? QuorMotion.easeOut : root.curve.easing
    }

    contentItem: Item {
        Rectangle {
            objectName: "primaryFill"
            anchors.fill: parent
            radius: width / 2
            color: root.colors.fill
            Behavior on color { Tint {} }
        }
        Rectangle {
            objectName: "stopGlyph"
            anchors.centerIn: parent
            width: 12
            height: 12
            radius: 3.5
            color: root.colors.stop
            opacity: root.isRunning ? 1 : 0
            scale: root.isRunning ? 1 : 0.85
            Behavior on opacity { Fade {} }
            Behavior on scale { Fade {} }
        }
        QuorIcon {
            objectName: "arrowGlyph"
            anchors.centerIn: parent
            width: 19
            height: 19
            name: "arrow.up"
            color: root.colors.arrow
            opacity: root.isRunning ? 0 : 1
            scale: root.isRunning ? 0.85 : 1
            Behavior on opacity { Fade {} }
            Behavior on scale { Fade {} }
        }
        QuorRing {
            objectName: "primaryRing"
            anchors.fill: parent
            cornerRadius: width / 2
            lineWidth: 0.7
            color: root.colors.stroke
        }
    }
}
