pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorspan.Kit

// An in-window alert with one "OK" button; `dismissed` follows every way of closing it.
Dialog {
    id: root

    property string message: ""
    signal dismissed()

    // Centred in the window's overlay without being moved there: a parent taken from the overlay
    // is lost when the overlay leaves the window (while it is locked), and the alert then finds
    // no window to open in.
    anchors.centerIn: Overlay.overlay
    modal: true
    width: Math.min(380, Overlay.overlay ? Overlay.overlay.width - 40 : 380)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onClosed: root.dismissed()
    contentItem: Text {
        objectName: "alertMessage"
        text: root.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: QuorTheme.body
        color: QuorTheme.primaryStyle
        // Read out with the alert, not only seen.
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    footer: DialogButtonBox {
        Button {
            objectName: "alertOK"
            text: "OK"
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            onClicked: root.close()
        }
    }
}
