pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit
import Quorspan.Composer

// Starts and stops dictation: a microphone when idle, a red-tinted waveform while recording
// (pulsing unless Reduce Motion is on).
ComposerCircularButton {
    id: root

    property bool isRecording: false
    property color ink: QuorTheme.composerForeground
    property color fill: QuorTheme.chipFill
    property bool reduceMotion: QuorTheme.reduceMotion

    readonly property var colors: ComposerStyle.voiceButtonColors(QuorTheme.dark, root.isRecording, root.ink, root.fill)

    objectName: "composerVoiceButton"
    hitDiameter: 36
    text: root.isRecording ? "Stop dictation" : "Start dictation"

    contentItem: Item {
        Rectangle {
            objectName: "voiceCircle"
            anchors.centerIn: parent
            width: 36
            height: 36
            radius: 18
            color: root.colors.fill
        }
        QuorRing {
            anchors.centerIn: parent
            width: 36
            height: 36
            cornerRadius: 18
            lineWidth: 0.7
            color: root.colors.ring
        }
        SymbolPulse {
            anchors.centerIn: parent
            width: 19
            height: 19
            name: root.isRecording ? "waveform" : "mic.fill"
            color: root.colors.glyph
            pulsing: root.isRecording && !root.reduceMotion
        }
    }
}
