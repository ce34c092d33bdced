pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Chat

// The message field until the composer card arrives: the draft, photo and file buttons, and
// send (which also stops a run).
Item {
    id: root

    required property ChatViewModel viewModel
    property real availableHeight: 0

    implicitHeight: layout.implicitHeight + 16

    RowLayout {
        id: layout
        anchors.fill: parent
        anchors.margins: 8
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 6

        HeaderIconButton {
            objectName: "attachPhotoButton"
            iconName: "photo.on.rectangle"
            text: "Attach Photo"
            help: text
            onClicked: root.viewModel.showPhotoPicker = true
        }
        HeaderIconButton {
            objectName: "attachFileButton"
            iconName: "plus"
            text: "Attach File"
            help: text
            onClicked: root.viewModel.showFileImporter = true
        }
        ScrollView {
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(field.implicitHeight, Math.max(40, root.availableHeight * 0.3))
            TextArea {
                id: field
                objectName: "composerField"
                text: root.viewModel.draft
                placeholderText: "Message"
                wrapMode: TextEdit.Wrap
                color: QuorTheme.composerForeground
                font: QuorTheme.body
                Accessible.name: "Message"
                background: Rectangle {
                    radius: 10
                    color: QuorTheme.composerBackground
                    border.width: 0.75
                    border.color: QuorTheme.separator
                }
                // Typing updates the draft; a draft set from elsewhere (a starter, shared text,
                // dictation) puts the caret after it.
                onTextChanged: {
                    if (text !== root.viewModel.draft)
                        root.viewModel.draft = text
                    else
                        cursorPosition = length
                }
                // Return sends; Shift+Return starts a new line.
                Keys.onReturnPressed: event => {
                    if (event.modifiers & Qt.ShiftModifier)
                        event.accepted = false
                    else
                        root.viewModel.send()
                }
                onActiveFocusChanged: root.viewModel.composerFocused = activeFocus
                Connections {
                    target: root.viewModel
                    function onComposerFocusedChanged() {
                        if (root.viewModel.composerFocused && !field.activeFocus)
                            field.forceActiveFocus()
                        else if (!root.viewModel.composerFocused && field.activeFocus)
                            field.focus = false
                    }
                }
            }
        }
        HeaderIconButton {
            objectName: "sendButton"
            iconName: root.viewModel.engine && root.viewModel.engine.isRunning ? "xmark" : "arrow.up"
            text: root.viewModel.engine && root.viewModel.engine.isRunning ? "Stop" : "Send"
            help: text
            onClicked: root.viewModel.send()
        }
    }
}
