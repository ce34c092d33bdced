pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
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

    parent: Overlay.overlay
    anchors.centerIn: parent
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

    footer: DialogButtonBox {
        Button {
            objectName: "confirmButton"
            text: dialog.confirmText
            palette.buttonText: QuorTheme.danger
            DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole
            onClicked: dialog.answer(true)
        }
        Button {
            objectName: "cancelButton"
            text: "Cancel"
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            onClicked: dialog.answer(false)
        }
    }
}
