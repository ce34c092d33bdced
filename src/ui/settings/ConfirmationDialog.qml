pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit

// A confirmation with only a title and two buttons: the destructive action and "Cancel". It is
// open while `shown` is true; the owner clears that on `answered`, which comes exactly once per
// opening: true for the action, false for "Cancel", Escape or a click outside.
Dialog {
    id: dialog

    required property string confirmText
    property bool shown: false
    property bool answeredThisTime: false

    signal answered(bool confirmed)

    // Centred in the window's overlay without being moved there: a parent taken from the overlay
    // is lost when the overlay leaves the window (while it is locked), and the dialog then finds
    // no window to open in.
    anchors.centerIn: Overlay.overlay
    modal: true
    width: 340
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    function answer(confirmed) {
        if (dialog.answeredThisTime)
            return
        dialog.answeredThisTime = true
        dialog.answered(confirmed)
    }

    // Opened and closed by `shown`, never bound to `visible`: closing by Escape would break
    // such a binding.
    onShownChanged: {
        if (dialog.shown) {
            dialog.answeredThisTime = false
            dialog.open()
        } else {
            dialog.close()
        }
    }
    onClosed: dialog.answer(false)

    // A dialog with no message shows no empty band between its title and its buttons.
    readonly property bool hasMessage: dialog.contentChildren.length > 0
    topPadding: dialog.hasMessage ? 12 : 0
    bottomPadding: dialog.hasMessage ? 12 : 0

    // The action, then "Cancel", at the trailing end; the first Tab reaches the action.
    footer: Control {
        padding: 12
        contentItem: RowLayout {
            spacing: 8
            Item {
                Layout.fillWidth: true
            }
            QuorButton {
                id: confirm
                objectName: "confirmButton"
                kind: QuorButton.Destructive
                surface: QuorTheme.chatBackground
                text: dialog.confirmText
                onClicked: dialog.answer(true)
            }
            QuorButton {
                id: cancel
                objectName: "cancelButton"
                surface: QuorTheme.chatBackground
                text: "Cancel"
                onClicked: dialog.answer(false)
            }
        }
    }
}
