pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit

// A sheet over the picker: open while `shown` is true; its "Done" button reports `done`, and
// closing it any way (Escape, a click outside) reports `dismissed` once. The content is built
// only while the sheet is open.
Popup {
    id: root

    property bool shown: false
    property Component content: null
    readonly property Item contentItemLoaded: loader.item
    // The "Done" button's object name, for tests and journeys to tell the sheets apart.
    property string doneButtonName: ""
    signal done
    signal dismissed

    parent: Overlay.overlay
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    anchors.centerIn: parent
    width: parent ? Math.min(640, parent.width - 40) : 640
    height: parent ? Math.min(620, parent.height - 40) : 620
    padding: 0
    visible: root.shown
    onClosed: root.dismissed()

    background: Rectangle {
        radius: 18
        color: QuorTheme.runtime.chatBackground
        border.width: 0.75
        border.color: QuorTheme.separator
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 12
            Item { Layout.fillWidth: true }
            QuorDoneButton {
                objectName: root.doneButtonName
                onClicked: root.done()
            }
        }
        Loader {
            id: loader
            Layout.fillWidth: true
            Layout.fillHeight: true
            active: root.visible
            clip: true
            focus: true
            sourceComponent: root.content
        }
    }
}
