pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit
import Quorspan.Chat

// "MODEL RESPONSE" over a reply, with a small busy indicator while it streams. One element for
// assistive technology, reading its parts in order.
Item {
    id: root

    required property bool isStreaming

    implicitHeight: row.implicitHeight
    Accessible.role: Accessible.StaticText
    Accessible.name: root.isStreaming ? "MODEL RESPONSE, Generating response" : "MODEL RESPONSE"

    Row {
        id: row
        spacing: 7
        QuorIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.round(title.implicitHeight * 0.95)
            height: width
            name: "sparkles"
            color: QuorTheme.accent
        }
        Text {
            id: title
            anchors.verticalCenter: parent.verticalCenter
            text: "MODEL RESPONSE"
            font.family: QuorTheme.caption2.family
            font.pointSize: QuorTheme.caption2.pointSize
            font.weight: Font.DemiBold
            font.letterSpacing: 0.7
            color: QuorTheme.secondaryLabel
            Accessible.ignored: true
        }
    }
    MiniBusyIndicator {
        objectName: "generatingIndicator"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: root.isStreaming
        tint: QuorTheme.accent
        Accessible.ignored: true
    }
}
