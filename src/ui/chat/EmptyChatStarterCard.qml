pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Chat

// One starter: tile, title and subtitle, and an arrow; hovering lifts it and strengthens its
// tint. A click hands the prompt over.
AbstractButton {
    id: root

    required property var starter
    signal useStarter(string prompt)

    readonly property color tone: root.starter.toneName === "warm" ? QuorTheme.brandYellowStrong
                                : root.starter.toneName === "sage" ? QuorTheme.softSage : QuorTheme.softPeriwinkle
    readonly property bool lifted: root.hovered
    readonly property color chip: QuorTheme.chipFill

    implicitHeight: 60
    hoverEnabled: true
    leftPadding: 13
    rightPadding: 13
    text: root.starter.title
    Accessible.name: root.starter.title + ", " + root.starter.subtitle
    Accessible.description: "Puts a starter prompt in the message field"
    onClicked: root.useStarter(root.starter.prompt)

    transform: Translate {
        y: root.lifted && !QuorTheme.reduceMotion ? -1 : 0
        Behavior on y { NumberAnimation { duration: 180; easing: QuorMotion.easeOut } }
    }

    background: QuorSurface {
        variant: QuorSurface.Interactive
        cornerRadius: 14
        tint: Qt.rgba(root.chip.r, root.chip.g, root.chip.b, Math.min(1, root.chip.a * (root.lifted ? 1.22 : 1)))
        QuorShadow {
            anchors.fill: parent
            color: ChatChromeColors.starterCardShadow()
            radius: 8
            offset: Qt.point(0, 3)
            cornerRadius: 14
            opacity: root.lifted ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 180; easing: QuorMotion.easeOut } }
        }
    }

    contentItem: RowLayout {
        spacing: 12
        Rectangle {
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            radius: 10
            color: Qt.rgba(root.tone.r, root.tone.g, root.tone.b, 0.095)
            border.width: 0.65
            border.color: Qt.rgba(root.tone.r, root.tone.g, root.tone.b, root.lifted ? 0.22 : 0.08)
            Behavior on border.color { ColorAnimation { duration: 180; easing: QuorMotion.easeOut } }
            QuorIcon {
                anchors.centerIn: parent
                width: 15
                height: 15
                name: root.starter.symbol
                color: Qt.rgba(root.tone.r, root.tone.g, root.tone.b, 0.88)
            }
        }
        Column {
            Layout.fillWidth: true
            spacing: 2
            Text {
                width: parent.width
                text: root.starter.title
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: QuorTheme.assistantBubbleForeground
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                text: root.starter.subtitle
                font.pixelSize: 12
                color: QuorTheme.secondaryLabel
                elide: Text.ElideRight
            }
        }
        Item {
            Layout.preferredWidth: 26
            Layout.preferredHeight: 26
            QuorIcon {
                anchors.centerIn: parent
                anchors.horizontalCenterOffset: root.lifted ? 2 : 0
                width: 12
                height: 12
                name: "arrow.up.right"
                color: QuorTheme.assistantBubbleForeground
                opacity: root.lifted ? 0.78 : 0.42
                Behavior on opacity { NumberAnimation { duration: 180; easing: QuorMotion.easeOut } }
                Behavior on anchors.horizontalCenterOffset { NumberAnimation { duration: 180; easing: QuorMotion.easeOut } }
            }
        }
    }

    QuorFocusRing {}
}
