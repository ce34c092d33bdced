pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Shell

// "Rename Conversation": the stored title in a field; "Save" renames, "Cancel" and every other
// way out change nothing.
Dialog {
    id: dialog
    objectName: "historyRenameDialog"

    required property HistorySidebarModel sidebarModel

    title: "Rename Conversation"
    modal: true
    anchors.centerIn: Overlay.overlay
    width: 320
    standardButtons: Dialog.Cancel | Dialog.Save
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    Connections {
        target: dialog.sidebarModel
        function onRenameTargetChanged() {
            if (dialog.sidebarModel.isRenaming) {
                dialog.open()
                field.forceActiveFocus()
                field.selectAll()
            } else if (dialog.visible) {
                dialog.close()
            }
        }
    }

    onAccepted: dialog.sidebarModel.commitRename()
    // Cancel, Escape, a click outside: the rename ends without a change.
    onClosed: {
        if (dialog.sidebarModel.isRenaming)
            dialog.sidebarModel.cancelRename()
    }

    contentItem: TextField {
        id: field
        objectName: "historyRenameField"
        placeholderText: "Title"
        inputMethodHints: Qt.ImhNoPredictiveText
        text: dialog.sidebarModel.renameText
        onTextEdited: dialog.sidebarModel.renameText = text
        Accessible.name: "Title"
        selectionColor: QuorTheme.runtime.accent
        selectedTextColor: QuorKitRules.labelOn(QuorTheme.runtime.accent, QuorTheme.runtime.accentOnAccent)
        onAccepted: dialog.accept()
    }
}
