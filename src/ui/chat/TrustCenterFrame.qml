import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit

// The trust page in the chat's sheet, under one "Done" of the chat's own whatever the page
// shows; without a page, a titled stand-in.
ColumnLayout {
    id: frame

    property Component page: null
    property QtObject engine: null
    signal done()

    spacing: 0
    RowLayout {
        Layout.fillWidth: true
        Layout.margins: 12
        Item { Layout.fillWidth: true }
        Button {
            objectName: "trustCenterDoneButton"
            text: "Done"
            Accessible.name: text
            onClicked: frame.done()
        }
    }
    Loader {
        Layout.fillWidth: true
        Layout.fillHeight: true
        sourceComponent: frame.page ? frame.page : standIn
        onLoaded: if ("engine" in item) item.engine = frame.engine
    }
    Component {
        id: standIn
        Item {
            Text {
                objectName: "sheetTitle"
                anchors.centerIn: parent
                text: "Privacy & Routing"
                font: QuorTheme.headline
                color: QuorTheme.primaryText
            }
        }
    }
}
