pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit
import Quorspan.Chat

// While a run is in flight: the typing dots, the engine's status without its ellipsis and, from
// the first full second after each status change, how long it has held. Announced as the
// status exactly as the engine publishes it.
Item {
    id: root
    objectName: "workingRow"

    required property string statusMessage
    required property date statusChangedAt

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight + 4
    Accessible.role: Accessible.StaticText
    Accessible.name: root.statusMessage

    WorkingStatus {
        id: status
        status: root.statusMessage
        changedAt: root.statusChangedAt
        active: root.visible
    }

    Row {
        id: row
        y: 2
        spacing: 8

        TypingIndicator {
            anchors.verticalCenter: parent.verticalCenter
            Accessible.ignored: true
        }
        Text {
            objectName: "workingStatusText"
            anchors.verticalCenter: parent.verticalCenter
            text: status.shownText
            font.family: QuorTheme.subheadline.family
            font.pointSize: QuorTheme.subheadline.pointSize
            font.weight: Font.Medium
            color: QuorTheme.secondaryStyle
            Accessible.ignored: true
        }
        Text {
            objectName: "workingElapsedText"
            anchors.verticalCenter: parent.verticalCenter
            visible: text !== ""
            text: status.elapsedText
            font: QuorKitRules.figures(QuorTheme.caption)
            color: QuorTheme.tertiaryStyle
            Accessible.ignored: true
        }
    }
}
