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

    // A page asked for with `--open <name>`, shown over the start content.
    property url openPage

    StackView {
        id: pages
        objectName: "pageStack"
        anchors.fill: parent
        initialItem: placeholder
        Component.onCompleted: {
            if (window.openPage.toString() !== "")
                pages.push(window.openPage, {}, StackView.Immediate)
        }
    }

    Component {
        id: placeholder
        Item {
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
    }
}
