pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Quorspan.Kit
import Quorspan.Chat

// Sharing a reply: the desktop has no sharing-service picker, so the sheet offers what would be
// shared, the redacted text first and then each image attachment, with two targets of ours,
// "Copy" and "Save…". Nothing observes what the user does; the sheet stays until dismissed.
QuorSheet {
    id: root
    objectName: "responseShareSheet"

    required property ResponseActionBarModel model
    property int savingIndex: -1

    idealWidth: 520
    // As tall as what it offers (one row for a reply without images), up to what the window has.
    idealHeight: titleBar.height + content.height + 20
    minimumWidth: 380
    minimumHeight: 120

    // The title bar: "Share" and the sheet's "Done".
    Item {
        id: titleBar
        width: parent.width
        height: 56
        Text {
            x: 20
            anchors.verticalCenter: parent.verticalCenter
            text: "Share"
            font: QuorTheme.headline
            color: QuorTheme.primaryStyle
            Accessible.role: Accessible.Heading
            Accessible.name: "Share"
        }
        QuorDoneButton {
            objectName: "shareDoneButton"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            surface: root.backgroundColor
            onClicked: root.model.showShareSheet = false
        }
    }
    Flickable {
        // The control Tab reaches is scrolled into view.
        FocusReveal.enabled: true
        anchors.fill: parent
        anchors.topMargin: titleBar.height
        contentHeight: content.height + 20
        clip: true
        Column {
            id: content
            x: 20
            width: parent.width - 40
            spacing: 12
            Repeater {
                model: root.opened ? root.model.shareEntries : []
                delegate: Rectangle {
                    id: entry
                    required property var modelData
                    required property int index
                    readonly property bool isText: entry.modelData.kind === "text"
                    readonly property string label: entry.isText ? "Text"
                                                  : "Image " + entry.index + " (" + entry.modelData.width + " \u00d7 " + entry.modelData.height + ")"
                    objectName: "shareEntry"
                    width: content.width
                    height: Math.max(56, preview.implicitHeight + 24)
                    radius: 10
                    color: QuorTheme.chipFill

                    Text {
                        id: preview
                        x: 14
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - x - buttons.width - 24
                        text: entry.isText ? entry.modelData.text : entry.label
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 3
                        elide: Text.ElideRight
                        font: QuorTheme.callout
                        color: QuorTheme.primaryStyle
                        Accessible.role: Accessible.StaticText
                        Accessible.name: preview.text
                    }
                    Row {
                        id: buttons
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        QuorButton {
                            text: "Copy"
                            Accessible.name: "Copy " + entry.label
                            onClicked: root.model.copyShareEntry(entry.index)
                        }
                        QuorButton {
                            objectName: "shareEntrySave"
                            text: "Save\u2026"
                            Accessible.name: "Save " + entry.label
                            onClicked: {
                                root.savingIndex = entry.index
                                saveDialog.selectedFile = saveDialog.currentFolder + "/" + root.model.suggestedFileName(entry.index)
                                saveDialog.open()
                            }
                        }
                    }
                }
            }
        }
    }
    FileDialog {
        id: saveDialog
        objectName: "shareSaveDialog"
        fileMode: FileDialog.SaveFile
        // In the window like every other picker; Qt's own dialog labels its button "Open" in
        // every mode unless told otherwise.
        options: FileDialog.DontUseNativeDialog
        acceptLabel: "Save"
        title: "Save"
        onAccepted: root.model.saveShareEntry(root.savingIndex, saveDialog.selectedFile)
    }
}
