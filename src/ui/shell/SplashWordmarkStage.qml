pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import Quorspan.Kit

// The splash's words, one under the other 14 apart: the product name in two halves, the tagline
// in the brand gradient and the typing indicator with its connector. Every piece follows `splash`
// (the splash's state) and starts nothing of its own.
Column {
    id: stage

    required property QtObject splash
    // The width the column may use; the name wraps into its compact row below its one-line width.
    property real availableWidth: 400
    property color accent: QuorTheme.runtime.accent
    property color pressed: QuorTheme.interactivePressed
    property color primary: QuorTheme.primaryText
    readonly property bool effects: GraphicsInfo.api !== GraphicsInfo.Software

    // The one-line row at its natural size fits the width offered.
    readonly property bool compact: measureQuor.implicitWidth + measureSpan.implicitWidth > stage.availableWidth
    // A dot's progress: 0 until 0.22 × i, complete 0.45 later.
    function dotProgress(progress, index) {
        return Math.max(0, Math.min(1, (progress - 0.22 * index) / 0.45))
    }

    spacing: 14

    component WordText: Text {
        font.pointSize: 38
        font.weight: Font.Black
        font.letterSpacing: -1.15
        color: stage.primary
        textFormat: Text.PlainText
        Accessible.ignored: true
    }

    WordText { id: measureQuor; visible: false; text: qsTr("Quor") }
    WordText { id: measureSpan; visible: false; text: qsTr("span") }

    Row {
        id: wordmark
        objectName: stage.compact ? "splashWordmarkCompact" : "splashWordmarkLine"
        anchors.horizontalCenter: parent.horizontalCenter
        // The two words are one name: each slides in on its own, and they meet as "Quorspan".
        spacing: 0
        readonly property real wordWidth: stage.compact ? stage.availableWidth / 2 : -1

        WordText {
            objectName: "splashQuor"
            text: measureQuor.text
            anchors.verticalCenter: parent.verticalCenter
            width: wordmark.wordWidth >= 0 ? wordmark.wordWidth : implicitWidth
            horizontalAlignment: Text.AlignRight
            wrapMode: stage.compact ? Text.WrapAnywhere : Text.NoWrap
            opacity: stage.splash.quorOpacity
            transform: Translate { x: stage.splash.quorOffset }
            layer.enabled: stage.effects && stage.splash.quorBlur > 0
            layer.effect: FastBlur { radius: stage.splash.quorBlur * 2; transparentBorder: true }
        }
        WordText {
            objectName: "splashSpan"
            text: measureSpan.text
            anchors.verticalCenter: parent.verticalCenter
            width: wordmark.wordWidth >= 0 ? wordmark.wordWidth : implicitWidth
            wrapMode: stage.compact ? Text.WrapAnywhere : Text.NoWrap
            opacity: stage.splash.spanOpacity
            transform: Translate { x: stage.splash.spanOffset }
            layer.enabled: stage.effects && stage.splash.spanBlur > 0
            layer.effect: FastBlur { radius: stage.splash.spanBlur * 2; transparentBorder: true }
        }
    }

    Item {
        id: tagline
        objectName: "splashTagline"
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(taglineText.implicitWidth, stage.availableWidth - 24)
        height: taglineText.height
        opacity: stage.splash.agentsOpacity
        transform: Translate { y: 0.35 * stage.splash.agentsOffset }
        layer.enabled: stage.effects && stage.splash.agentsBlur > 0
        layer.effect: FastBlur { radius: stage.splash.agentsBlur; transparentBorder: true }

        Text {
            id: taglineText
            width: parent.width
            text: "The intelligent BYOK AI client for this computer"
            font.pointSize: 13
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
            color: QuorTheme.brandGradientStart
            visible: !stage.effects
            Accessible.ignored: true
        }
        LinearGradient {
            anchors.fill: taglineText
            source: taglineText
            visible: stage.effects
            start: Qt.point(0, 0)
            end: Qt.point(width, height)
            gradient: Gradient {
                GradientStop { position: 0; color: QuorTheme.brandGradientStart }
                GradientStop { position: 1; color: QuorTheme.brandGradientEnd }
            }
        }
    }

    Row {
        id: typing
        objectName: "splashTyping"
        anchors.horizontalCenter: parent.horizontalCenter
        height: 12
        spacing: 7
        Accessible.ignored: true

        Repeater {
            model: 3
            Rectangle {
                id: dot
                required property int index
                readonly property real progress: stage.dotProgress(stage.splash.typingProgress, dot.index)
                objectName: "splashDot" + dot.index
                anchors.verticalCenter: parent.verticalCenter
                width: 6
                height: 6
                radius: 3
                color: dot.index === 1 ? stage.pressed : stage.accent
                scale: 0.35 + 0.65 * dot.progress
                opacity: dot.progress
            }
        }

        Item {
            width: 26 + 4
            height: 3
            anchors.verticalCenter: parent.verticalCenter
            Rectangle {
                objectName: "splashConnectorTrack"
                x: 4
                width: 26
                height: 3
                radius: 1.5
                color: Qt.rgba(stage.primary.r, stage.primary.g, stage.primary.b, 0.18)
            }
            Rectangle {
                objectName: "splashConnectorFill"
                x: 4
                width: 26 * stage.splash.connectorProgress
                height: 3
                radius: 1.5
                visible: width > 0
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: QuorTheme.brandGradientStart }
                    GradientStop { position: 1; color: QuorTheme.brandGradientEnd }
                }
            }
        }
    }
}
