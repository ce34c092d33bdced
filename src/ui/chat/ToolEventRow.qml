pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit
import Quorspan.Chat

// One tool call of a reply as a chip: its status (busy, done, failed) and its summary on one
// line. The chip is as wide as its summary; the strip around it scrolls.
Rectangle {
    id: root

    required property string summary
    required property string status // "running", "success" or "failure"

    implicitWidth: row.implicitWidth + 20
    implicitHeight: row.implicitHeight + 12
    width: implicitWidth
    height: implicitHeight
    radius: height / 2
    color: QuorTheme.chipFill
    border.width: 1
    border.color: QuorTheme.separator

    Row {
        id: row
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        Item {
            id: icon
            objectName: "icon"
            anchors.verticalCenter: parent.verticalCenter
            width: iconSize
            height: iconSize
            readonly property real iconSize: Math.round(summaryText.implicitHeight * 1.05)

            MiniBusyIndicator {
                anchors.centerIn: parent
                width: icon.iconSize
                height: icon.iconSize
                opacity: root.status === "running" ? 1 : 0
                visible: opacity > 0
                Accessible.ignored: true
                MotionBehavior on opacity { NumberAnimation { duration: QuorMotion.snappy.duration; easing: QuorMotion.snappy.easing } }
            }
            QuorIcon {
                objectName: "statusSymbol"
                anchors.fill: parent
                name: root.status === "failure" ? "xmark.circle.fill" : "checkmark.circle.fill"
                color: root.status === "failure" ? QuorTheme.danger : QuorTheme.ok
                opacity: root.status === "running" ? 0 : 1
                visible: opacity > 0
                MotionBehavior on opacity { NumberAnimation { duration: QuorMotion.snappy.duration; easing: QuorMotion.snappy.easing } }
            }
        }
        Text {
            id: summaryText
            // Text items are not exposed on their own: readers (and the desktop journeys) need the words.
            Accessible.role: Accessible.StaticText
            Accessible.name: summaryText.text
            anchors.verticalCenter: parent.verticalCenter
            text: root.summary
            textFormat: Text.PlainText
            maximumLineCount: 1
            font.family: QuorTheme.monospaced.family
            font.pixelSize: 11
            font.weight: Font.Medium
            color: QuorTheme.secondaryLabel
        }
    }
}
