pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit

// The working screen's place until the chat view arrives.
Item {
    id: chat
    objectName: "chatStandIn"

    required property QtObject engine

    ChatBackgroundView {
        anchors.fill: parent
        theme: QuorTheme.resolved
        includeImage: true
    }

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 8

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "Quorspan"
            color: QuorTheme.primaryStyle
            font: QuorTheme.title2
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: chat.engine ? chat.engine.statusMessage : ""
            color: QuorTheme.secondaryStyle
            font: QuorTheme.body
        }
    }
}
