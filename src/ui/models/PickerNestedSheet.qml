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

    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    // Centred in the window's overlay, and sized by it, without being moved there: a parent taken
    // from the overlay is lost when the overlay leaves the window (while it is locked), and the
    // sheet then finds no window to open in.
    anchors.centerIn: Overlay.overlay
    width: Overlay.overlay ? Math.min(640, Overlay.overlay.width - 40) : 640
    height: Overlay.overlay ? Math.min(620, Overlay.overlay.height - 40) : 620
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
