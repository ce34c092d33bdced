// Not "ComponentBehavior: Bound": Qt 6.4 refuses to let a Loader build a bound component, and
// the welcome and the sheets are built by Loaders. The components still reach only `root` and
// `model`.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Chat
import Quorspan.Models
import Quorspan.Composer

// The working screen: header, transcript (or the welcome while it is empty) and the bottom
// bar with the composer, over the chat background; every sheet opens inside the window.
//
// The settings window, the route explanation and the trust page belong to a folder the chat
// may not import, so the shell hands them in as components. Each loaded item receives
// `engine` when it declares it, and may emit `done()`; the route explanation may also emit
// `changeModel()`, `openTrust()` and `avoidModel()`. Without a component a titled stand-in
// shows.
Item {
    id: root
    objectName: "chatView"

    required property QtObject engine
    property Component settingsComponent: null
    property Component routerExplanationComponent: null
    property Component trustCenterComponent: null
    property Component modelPickerComponent: null
    property Component connectProviderComponent: null
    readonly property ChatViewModel viewModel: model
    // The screen's one dictation session, kept for the screen's life; a test may hand in its own.
    property DictationService dictation: SpeechDictation {}
    // The read-aloud service to stop when dictation starts; the installed one unless a test sets it.
    property ReadAloudService readAloud: null
    // The colour its container paints under the whole view, if any.
    property color paintedUnder: "transparent"

    ChatViewModel {
        id: model
        engine: root.engine
        applicationState: Qt.application.state
        dictationRecording: root.dictation ? root.dictation.isRecording : false
        dictationTranscript: root.dictation ? root.dictation.transcript : ""
        dictationCompleted: root.dictation ? root.dictation.completedTranscript : null
        onStopDictationRequested: {
            if (root.dictation)
                root.dictation.stop()
        }
        onStopReadAloudRequested: {
            const speech = root.readAloud ? root.readAloud : SpeechSynthesis
            if (!speech)
                return
            speech.stopSpeaking()
            speech.speakingMessageID = ""
        }
    }
    Component.onCompleted: model.shown()

    ChatBackgroundView {
        id: background
        anchors.fill: parent
        theme: QuorTheme.resolved
        includeImage: true
        paintedUnder: root.paintedUnder
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        spacing: 0

        ChatHeader {
            Layout.fillWidth: true
            viewModel: model
            backdrop: background
        }

        Item {
            id: transcriptArea
            objectName: "transcriptArea"
            Layout.fillWidth: true
            Layout.fillHeight: true

            TapHandler {
                onTapped: model.transcriptTapped()
            }
            TranscriptView {
                id: transcript
                anchors.fill: parent
                engine: root.engine
                viewModel: model
                emptyState: EmptyChatState {
                    needsProvider: model.needsProvider
                    isComposerExpanded: model.isComposerExpanded
                    starters: model.starters
                    onConnect: model.showConnectProvider = true
                    onOpenSettings: model.showSettings = true
                    onUseStarter: prompt => model.useStarter(prompt)
                }
            }
        }

        ChatBottomBar {
            Layout.fillWidth: true
            viewModel: model
            panelHeight: column.height
            backdrop: background
            ChatComposerView {
                objectName: "chatComposer"
                width: parent.width
                engine: root.engine
                dictation: root.dictation
                draft: model.draft
                onDraftChanged: model.draft = draft
                focused: model.composerFocused
                onFocusedChanged: model.composerFocused = focused
                keysLent: transcript.menuOpen
                pendingAttachments: model.pendingAttachments
                availableHeight: column.height
                modelRecents: ModelRecentsStore
                backdrop: background
                onAttachPhotoRequested: model.showPhotoPicker = true
                onAttachFileRequested: model.showFileImporter = true
                onModelPickerRequested: model.showModelPicker = true
                onSendRequested: model.send()
                onConnectRequested: model.requestConnect()
            }
        }
    }

    // ---- Sheets, in the order they are attached ----

    QuorSheet {
        id: settingsSheet
        objectName: "settingsSheet"
        shown: model.showSettings
        backgroundColor: QuorTheme.warmCanvas
        minimumWidth: 760
        minimumHeight: 540
        idealWidth: 800
        idealHeight: 600
        onDismissed: model.showSettings = false
        SheetContent {
            sheet: settingsSheet
            sourceComponent: root.settingsComponent ? root.settingsComponent : settingsStandIn
            onLoaded: root.hookUp(item, () => model.showSettings = false)
        }
    }
    QuorSheet {
        id: modelPickerSheet
        objectName: "modelPickerSheet"
        shown: model.showModelPicker
        cornerRadius: 28
        minimumWidth: 620
        minimumHeight: 640
        idealWidth: 720
        idealHeight: 760
        // Qt 6.4 lets a modal sheet eat the wheel over a sheet opened above it from its own
        // content, so "Providers & API Keys" would not scroll. The picker's sheets are modal
        // themselves and cover this one while open, so it need not be, nor close by itself; it
        // takes both back only after the key or click that closed the sheet above has passed.
        readonly property bool nestedOpen: modelPickerContent.item !== null && modelPickerContent.item.nestedSheetOpen === true
        property bool covered: false
        onNestedOpenChanged: {
            if (modelPickerSheet.nestedOpen)
                modelPickerSheet.covered = true
            else
                Qt.callLater(() => modelPickerSheet.covered = modelPickerSheet.nestedOpen)
        }
        modal: !modelPickerSheet.covered
        closePolicy: modelPickerSheet.covered ? Popup.NoAutoClose : (Popup.CloseOnEscape | Popup.CloseOnPressOutside)
        onDismissed: model.showModelPicker = false
        SheetContent {
            id: modelPickerContent
            sheet: modelPickerSheet
            sourceComponent: root.modelPickerComponent ? root.modelPickerComponent : modelPickerDefault
            onLoaded: root.hookUp(item, () => model.showModelPicker = false)
        }
    }
    QuorSheet {
        id: connectProviderSheet
        objectName: "connectProviderSheet"
        minimumWidth: 560
        minimumHeight: 480
        idealWidth: 640
        idealHeight: 660
        shown: model.showConnectProvider
        onDismissed: model.showConnectProvider = false
        SheetContent {
            sheet: connectProviderSheet
            sourceComponent: root.connectProviderComponent ? root.connectProviderComponent : connectProviderDefault
            onLoaded: {
                if ("allowsSkip" in item)
                    item.allowsSkip = true
                root.hookUp(item, () => model.showConnectProvider = false)
            }
        }
    }
    QuorSheet {
        id: explanationSheet
        objectName: "routerExplanationSheet"
        // Tall enough for the summary and the reasons at once, as the picker's sheet is.
        idealWidth: 640
        idealHeight: 720
        shown: model.showRouterExplanation
        onDismissed: model.showRouterExplanation = false
        SheetContent {
            id: explanationContent
            sheet: explanationSheet
            // Empty without a decision.
            sourceComponent: model.hasRoutingDecision ? (root.routerExplanationComponent ? root.routerExplanationComponent : routerExplanationStandIn) : null
            onLoaded: {
                // The chat answers all three controls.
                for (const flag of ["offersChangeModel", "offersAvoidModel", "offersTrust"]) {
                    if (flag in item)
                        item[flag] = true
                }
                root.hookUp(item, () => model.showRouterExplanation = false)
            }
        }
        Connections {
            target: explanationContent.item
            ignoreUnknownSignals: true
            function onChangeModel() { model.explanationChangeModel() }
            function onOpenTrust() { model.explanationOpenTrust() }
            function onAvoidModel() { model.explanationAvoidModel() }
        }
    }
    QuorSheet {
        id: trustCenterSheet
        objectName: "trustCenterSheet"
        shown: model.showTrustCenter
        onDismissed: model.showTrustCenter = false
        SheetContent {
            sheet: trustCenterSheet
            sourceComponent: trustCenterFrame
        }
    }
    AttachmentPickers {
        id: attachmentPickers
        objectName: "attachmentPickers"
        viewModel: model
    }

    // A sheet's content, built only while the sheet is open.
    component SheetContent: Loader {
        required property QuorSheet sheet
        anchors.fill: parent
        // The content takes the keys at once (a Loader is a focus scope).
        focus: true
        active: sheet.visible
        clip: true
    }

    // Gives a loaded sheet the engine and closes the sheet on its `done()`.
    function hookUp(item, close) {
        if (!item)
            return
        if ("engine" in item)
            item.engine = root.engine
        if (typeof item.done === "function")
            item.done.connect(close)
    }

    Component {
        id: settingsStandIn
        SheetStandIn { title: "Settings"; onDone: model.showSettings = false }
    }
    Component {
        id: modelPickerDefault
        ChatModelPickerSheet {}
    }
    Component {
        id: connectProviderDefault
        ConnectProviderSheet {}
    }
    Component {
        id: routerExplanationStandIn
        SheetStandIn {
            title: "Vidod Urara"
            onDone: model.showRouterExplanation = false
            Button { text: "Choose a different model"; onClicked: model.explanationChangeModel() }
            Button { text: "Why you can trust Quorspan"; onClicked: model.explanationOpenTrust() }
            Button { text: "Don\u2019t use this model automatically"; onClicked: model.explanationAvoidModel() }
        }
    }
    Component {
        id: trustCenterFrame
        TrustCenterFrame {
            page: root.trustCenterComponent
            engine: root.engine
            onDone: model.showTrustCenter = false
        }
    }
}
