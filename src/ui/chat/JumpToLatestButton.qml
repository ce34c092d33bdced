pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorspan.Kit
import Quorspan.Chat

// "Latest": a capsule of regular material with a faint primary outline; the caller counts the
// presses (the chat view model's jump token).
AbstractButton {
    id: root
    objectName: "jumpToLatestButton"

    text: "Latest"
    Accessible.name: "Jump to latest message"
    leftPadding: 12
    rightPadding: 12
    topPadding: 7
    bottomPadding: 7
    implicitWidth: contentItem.implicitWidth + leftPadding + rightPadding
    implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding + 2 // 2 below

    contentItem: Row {
        spacing: 4
        QuorIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: label.font.pixelSize > 0 ? label.font.pixelSize : label.implicitHeight * 0.8
            height: width
            name: "arrow.down"
            color: QuorTheme.primaryStyle
        }
        Text {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            font.family: QuorTheme.caption.family
            font.pointSize: QuorTheme.caption.pointSize
            font.weight: Font.DemiBold
            color: QuorTheme.primaryStyle
            Accessible.ignored: true
        }
    }
    property Item backdrop: null

    background: Item {
        RoundedMaterial {
            id: capsule
            backdrop: root.backdrop
            width: parent.width
            height: parent.height - 2
            radius: height / 2
        }
        Rectangle {
            width: capsule.width
            height: capsule.height
            radius: capsule.radius
            color: "transparent"
            border.width: 0.75
            border.color: Qt.rgba(QuorTheme.primaryStyle.r, QuorTheme.primaryStyle.g, QuorTheme.primaryStyle.b, QuorTheme.primaryStyle.a * 0.10)
        }
    }

    QuorFocusRing {}
}
