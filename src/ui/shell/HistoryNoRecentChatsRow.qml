pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit

// The "Recents" section's line when every conversation is archived.
Item {
    id: row

    required property string title

    implicitHeight: label.implicitHeight + 2 * 2 + 2 * 8
    Accessible.role: Accessible.StaticText
    Accessible.name: row.title

    Text {
        id: label
        anchors.left: parent.left
        anchors.leftMargin: 12 + 10
        anchors.verticalCenter: parent.verticalCenter
        text: row.title
        textFormat: Text.PlainText
        font: QuorTheme.subheadline
        color: QuorTheme.secondaryStyle
    }
}
