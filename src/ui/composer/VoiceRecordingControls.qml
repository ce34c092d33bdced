pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Composer

// What the card shows while dictation runs: cancel, the listening indicator across the free
// width, and confirm.
RowLayout {
    id: root

    property color ink: QuorTheme.composerForeground
    property color controlFill: QuorTheme.chipFill
    property bool reduceMotion: QuorTheme.reduceMotion

    signal cancel()
    signal confirm()

    spacing: 8

    ComposerCircularButton {
        objectName: "cancelDictationButton"
        hitDiameter: 36
        text: "Cancel dictation"
        onClicked: root.cancel()
        contentItem: Item {
            Rectangle {
                anchors.centerIn: parent
                width: 36
                height: 36
                radius: 18
                color: root.controlFill
            }
            QuorRing {
                anchors.centerIn: parent
                width: 36
                height: 36
                cornerRadius: 18
                lineWidth: 0.7
                color: ComposerStyle.controlRingColor(QuorTheme.dark)
            }
            QuorIcon {
                anchors.centerIn: parent
                width: 17
                height: 17
                name: "xmark"
                color: root.ink
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        SymbolPulse {
            Layout.preferredWidth: 19
            Layout.preferredHeight: 19
            name: "waveform"
            color: QuorTheme.danger
            pulsing: !root.reduceMotion
        }
        Text {
            objectName: "listeningText"
            text: "Listening\u2026"
            font.family: QuorTheme.subheadline.family
            font.pointSize: QuorTheme.subheadline.pointSize
            font.weight: Font.Medium
            color: root.ink
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Item { Layout.fillWidth: true }
    }

    ComposerCircularButton {
        objectName: "confirmDictationButton"
        text: "Confirm dictation"
        onClicked: root.confirm()
        contentItem: Item {
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: QuorTheme.zidodaYellow
            }
            QuorIcon {
                anchors.centerIn: parent
                width: 19
                height: 19
                name: "checkmark"
                color: QuorTheme.zidodaOnYellow
            }
        }
    }
}
