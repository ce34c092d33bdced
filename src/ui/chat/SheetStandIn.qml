pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Chat

// The place of a sheet whose screen is not built yet: its title and a way out.
Item {
    id: root

    required property string title
    property string doneText: "Done"
    default property alias extra: actions.data
    signal done

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            Text {
                objectName: "sheetTitle"
                Layout.fillWidth: true
                text: root.title
                font: QuorTheme.headline
                color: QuorTheme.primaryText
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            QuorDoneButton {
                objectName: "sheetDoneButton"
                text: root.doneText
                onClicked: root.done()
            }
        }
        ColumnLayout {
            id: actions
            Layout.fillWidth: true
            spacing: 8
        }
        Item { Layout.fillHeight: true }
    }
}
