pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Composer
import Quorspan.Chat

// The message bar until the composer card arrives: the growing editor driven by the composer's
// presentation controller, photo and file buttons, and send (which also stops a run). The bar
// is as high as the controller's card height.
Item {
    id: root

    required property ChatViewModel viewModel
    property real availableHeight: 0

    readonly property QtObject engine: viewModel.engine
    readonly property bool hasProvider: engine ? engine.connectedProviderIDs.length > 0 : false
    readonly property bool hasAttachments: viewModel.pendingAttachments.count > 0
    readonly property real room: Math.max(1, availableHeight)
    readonly property bool expanded: presentation.state === ComposerPresentationState.Focused
        || presentation.state === ComposerPresentationState.Expanded
    // The heights follow the controller's state, measurements and focus flag.
    readonly property var heightInputs: [presentation.state, presentation.measuredTextHeight,
        presentation.measuredLineHeight, presentation.isEditorFocused]
    readonly property real editorHeight: {
        void root.heightInputs;
        return presentation.editorHeight(root.room, root.hasAttachments, false);
    }
    // The draft that was just sent: when the draft next becomes empty, the controller is told.
    property string lastSentDraft

    implicitHeight: {
        void root.heightInputs;
        return presentation.resolvedHeight(root.hasAttachments, root.room, false);
    }

    ComposerPresentationController {
        id: presentation
    }

    function syncPresentation() {
        presentation.sync(hasProvider, viewModel.composerFocused, engine ? engine.isRunning : false,
                          viewModel.dictationRecording, viewModel.draft.trim().length === 0);
    }
    Component.onCompleted: syncPresentation()

    Connections {
        target: root.viewModel
        function onComposerFocusedChanged() {
            // Focus without a provider bounces and asks for one instead.
            if (root.viewModel.composerFocused && !root.hasProvider) {
                root.viewModel.requestConnect();
                return;
            }
            root.syncPresentation();
        }
        function onDraftChanged() {
            if (root.viewModel.draft.length === 0 && root.lastSentDraft.length > 0) {
                presentation.didSend(root.viewModel.composerFocused);
                root.lastSentDraft = "";
            }
            root.syncPresentation();
        }
        function onDictationRecordingChanged() { root.syncPresentation(); }
    }
    Connections {
        target: root.engine
        function onIsRunningChanged() { root.syncPresentation(); }
        function onConnectedProviderIDsChanged() {
            if (!root.hasProvider)
                root.viewModel.composerFocused = false;
            root.syncPresentation();
        }
    }

    Rectangle {
        id: card
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        radius: root.expanded ? 20 : 22
        color: QuorTheme.composerBackground
        border.width: 0.75
        border.color: QuorTheme.separator

        // Pending attachments, by name, until the attachment strip arrives.
        ListView {
            id: strip
            visible: root.hasAttachments && presentation.state !== ComposerPresentationState.Recording
            x: 14
            width: parent.width - 28
            height: visible ? 60 : 0
            orientation: ListView.Horizontal
            spacing: 8
            clip: true
            model: root.viewModel.pendingAttachments
            delegate: Text {
                required property string filename
                height: strip.height
                verticalAlignment: Text.AlignVCenter
                text: filename
                font: QuorTheme.footnote
                color: QuorTheme.secondaryLabel
            }
        }

        // One row when idle; focused or writing, the editor takes the top and the controls move
        // to a row of their own under it.
        GridLayout {
            id: grid
            x: 8
            width: parent.width - 16
            y: strip.height + (root.expanded ? 4 : (card.height - strip.height - height) / 2)
            height: root.expanded ? card.height - strip.height - 12 : implicitHeight
            columns: 4
            rowSpacing: 0
            columnSpacing: 6

            HeaderIconButton {
                objectName: "attachPhotoButton"
                Layout.row: root.expanded ? 1 : 0
                Layout.column: 0
                iconName: "photo.on.rectangle"
                text: "Attach Photo"
                help: text
                onClicked: root.viewModel.showPhotoPicker = true
            }
            HeaderIconButton {
                objectName: "attachFileButton"
                Layout.row: root.expanded ? 1 : 0
                Layout.column: 1
                iconName: "plus"
                text: "Attach File"
                help: text
                onClicked: root.viewModel.showFileImporter = true
            }
            ComposerTextEditor {
                objectName: "composerEditor"
                Layout.row: 0
                Layout.column: root.expanded ? 0 : 2
                Layout.columnSpan: root.expanded ? 4 : 1
                Layout.fillWidth: true
                Layout.preferredHeight: root.editorHeight
                Layout.alignment: Qt.AlignTop
                editorHeight: root.editorHeight
                draft: root.viewModel.draft
                focused: root.viewModel.composerFocused
                placeholder: presentation.state === ComposerPresentationState.Unavailable
                    ? "Connect a provider to send a message" : "Follow up…"
                isEnabled: presentation.state !== ComposerPresentationState.Unavailable
                presentation: presentation
                submitsOnReturn: true
                onSubmitted: root.sendOrStop()
                onDraftEdited: (text) => root.viewModel.draft = text
                onFocusEdited: (focused) => root.viewModel.composerFocused = focused
            }
            Item {
                visible: root.expanded
                Layout.row: 1
                Layout.column: 2
                Layout.fillWidth: true
                Layout.preferredHeight: browseModels.implicitHeight
                // Until the model chip's quick menu is here, its way to the full picker.
                HeaderIconButton {
                    id: browseModels
                    objectName: "browseAllModelsButton"
                    iconName: "sparkles"
                    text: "Browse all models\u2026"
                    // Its tooltip would otherwise float over the sheet it opened.
                    help: root.viewModel.showModelPicker ? "" : text
                    // Pressing it must not take the editor's focus, which would fold this row away.
                    focusPolicy: Qt.NoFocus
                    onClicked: root.viewModel.showModelPicker = true
                }
            }
            HeaderIconButton {
                objectName: "sendButton"
                visible: presentation.state !== ComposerPresentationState.Unavailable
                Layout.row: root.expanded ? 1 : 0
                Layout.column: 3
                iconName: root.engine && root.engine.isRunning ? "xmark" : "arrow.up"
                text: root.engine && root.engine.isRunning ? "Stop" : "Send"
                help: text
                onClicked: root.sendOrStop()
            }
        }

        // A tap on the card: connect when nothing can be sent, else into the editor.
        TapHandler {
            onTapped: {
                if (presentation.state === ComposerPresentationState.Unavailable)
                    root.viewModel.requestConnect();
                else if (presentation.state !== ComposerPresentationState.Recording && !root.viewModel.composerFocused)
                    root.viewModel.composerFocused = true;
            }
        }
    }

    function sendOrStop() {
        if (!(engine && engine.isRunning))
            lastSentDraft = viewModel.draft.trim();
        viewModel.send();
    }
}
