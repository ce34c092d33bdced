pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The working screen's place until the chat view arrives.
Item {
    id: chat
    objectName: "chatStandIn"

    required property QtObject engine

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 8

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "Quorspan"
            font.pixelSize: 28
            font.weight: Font.DemiBold
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: chat.engine ? chat.engine.statusMessage : ""
            opacity: 0.7
        }
    }
}
