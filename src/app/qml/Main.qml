pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

ApplicationWindow {
    id: window
    objectName: "mainWindow"
    width: 1180
    height: 760
    minimumWidth: 920
    minimumHeight: 600
    visible: true
    title: qsTr("Quorspan")

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 8

        Label {
            objectName: "placeholderTitle"
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Quorspan")
            font.pixelSize: 32
            font.weight: Font.DemiBold
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Your conversations will appear here.")
            opacity: 0.7
        }
    }
}
