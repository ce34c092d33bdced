pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Composer

// The composer under the transcript: the session cost while there is one, the card where the
// user writes, dictates, attaches and sends, and the last dictation error. The card is exactly as
// high as the presentation controller says; in a one-row card the controls share the editor's
// row, focused or writing they move to a row of their own under it.
//
// `draft` and `focused` are two-way: bind them to the screen's values and write the screen's
// values back on their change signals.
Item {
    id: root

    property alias engine: composer.engine
    property alias dictation: composer.dictation
    property alias draft: composer.draft
    property alias focused: composer.focused
    property alias pendingAttachments: composer.pendingAttachments
    property alias availableHeight: composer.availableHeight
    property alias modelRecents: composer.modelRecents
    property Item backdrop: null
    readonly property ChatCommandComposer composer: composer
    // Where the card hides whatever lies under the composer, in the composer's coordinates (the
    // bar behind it leaves that part of its tint out); empty while the card can be seen through.
    readonly property rect opaqueInside: card.opaqueInside.width > 0 && card.visible && root.opacity === 1
                                         ? Qt.rect(stack.x + card.x + card.opaqueInside.x, stack.y + card.y + card.opaqueInside.y,
                                                   card.opaqueInside.width, card.opaqueInside.height)
                                         : Qt.rect(0, 0, 0, 0)
    readonly property bool reduceMotion: QuorTheme.reduceMotion

    signal attachPhotoRequested()
    signal attachFileRequested()
    signal modelPickerRequested()
    signal sendRequested()
    signal connectRequested()

    readonly property bool expanded: composer.isExpanded
    readonly property bool recording: composer.presentation.state === ComposerPresentationState.Recording
    readonly property bool unavailable: composer.isUnavailable
    readonly property var heightCurve: QuorMotion.spring(0.34, 0.86)

    implicitHeight: stack.implicitHeight + 8

    // The keys are in the composer while its field, one of its controls or a menu one of them
    // opened holds them. Moving them from the field to another control of the card (Shift+Tab to
    // the model chip) keeps the card open with every control it shows, rather than folding it and
    // hiding the control the keys land on; the card folds once the keys leave it.
    readonly property Item keyHolder: root.Window.activeFocusItem
    readonly property bool menuOpen: attachSlot.openMenu !== null || modelChip.openMenu !== null
    // True while a menu opened elsewhere (over the transcript) holds the keys it gives back once
    // closed: the card keeps its look meanwhile, so the transcript does not move under the menu.
    property bool keysLent: false
    function holdsKeys(): bool {
        if (root.menuOpen || root.keysLent)
            return true
        return root.inCard(root.keyHolder)
    }
    // The keys rest on nothing, or on a scope the card lies in (the window, a page), as they do
    // when the control that held them lets go.
    function droppedAbove(holder: Item): bool {
        return holder === null || QuorKitRules.isWithin(card, holder)
    }
    function inCard(item: Item): bool {
        return QuorKitRules.isWithin(item, card)
    }
    function checkKeys() {
        if (composer.focused && !editor.hasKeys && !root.holdsKeys())
            composer.editFocus(false)
    }
    // A control of the card that turns disabled under the keys (the stop button once the run has
    // ended, with nothing to send) drops them on the window. They go to the field, the card's own
    // place for them, once the change has settled, rather than nowhere: folding the card there and
    // then would feed back into the button's state while it is being written.
    property Item lastKeyHolder: null
    onKeyHolderChanged: {
        const before = root.lastKeyHolder
        root.lastKeyHolder = root.keyHolder
        if (before !== null && !before.enabled && composer.focused && root.inCard(before) && root.droppedAbove(root.keyHolder)) {
            Qt.callLater(editor.syncFocus)
            return
        }
        root.checkKeys()
    }
    // A closed menu hands the keys back on the next turn.
    onMenuOpenChanged: Qt.callLater(root.checkKeys)
    onKeysLentChanged: Qt.callLater(root.checkKeys)

    // The attach-and-tools menu and the model chip with its quick menu.
    ComposerMenus {
        id: menus
        composer: composer
        isLandscape: composer.isLandscape
    }

    ChatCommandComposer {
        id: composer
        onAttachPhotoRequested: root.attachPhotoRequested()
        onAttachFileRequested: root.attachFileRequested()
        onModelPickerRequested: root.modelPickerRequested()
        onSendRequested: root.sendRequested()
        onConnectRequested: root.connectRequested()
    }

    Column {
        id: stack
        x: 14
        y: 4
        width: root.width - 28
        spacing: 8

        ComposerSessionCostStrip {
            objectName: "sessionCostStrip"
            width: parent.width
            visible: composer.sessionCostUSD > 0
            sessionCostUSD: composer.sessionCostUSD
            spendCapUSD: composer.spendCapUSD
        }

        ComposerSurface {
            id: card
            objectName: "composerCard"
            width: parent.width
            height: composer.resolvedHeight
            cornerRadius: root.expanded ? 20 : 22
            activity: composer.composerActivity
            isUnavailable: root.unavailable
            isFocused: composer.focused
            backdrop: root.backdrop

            Accessible.role: Accessible.Grouping

            Behavior on height {
                NumberAnimation {
                    duration: root.reduceMotion ? 160 : root.heightCurve.duration
                    easing: root.reduceMotion ? QuorMotion.easeOut : root.heightCurve.easing
                }
            }

            TapHandler {
                onTapped: composer.tapCard()
            }

            // The editing rows, bottom-aligned in the card; invisible and untouchable while
            // dictation records.
            Column {
                id: editing
                objectName: "editingLayer"
                width: parent.width
                anchors.bottom: parent.bottom
                opacity: root.recording ? 0 : 1
                enabled: !root.recording

                ComposerAttachmentRow {
                    width: parent.width
                    composer: root.composer
                    unavailable: root.unavailable
                }

                Item {
                    width: parent.width
                    height: rows.implicitHeight + (root.expanded ? 10 : 8) + 8

                    // Three columns: the leading controls, the editor (one row) or a spacer (the
                    // control row under a full-width editor), and the trailing buttons. Grouping
                    // the controls keeps every column spanned by the editor filled, so only the
                    // middle one stretches.
                    GridLayout {
                        id: rows
                        x: 14
                        y: root.expanded ? 10 : 8
                        width: parent.width - 28
                        columns: 3
                        rowSpacing: 0
                        columnSpacing: 8

                        Row {
                            Layout.row: root.expanded ? 1 : 0
                            Layout.column: 0
                            Layout.alignment: Qt.AlignVCenter
                            visible: !root.unavailable
                            spacing: 8

                            ComposerAttachMenu {
                                id: attachSlot
                                objectName: "attachMenuSlot"
                                menus: menus
                                labelColor: composer.labelColor
                            }
                            // Gives way to every other control of the row: its title elides first.
                            ComposerModelChip {
                                id: modelChip
                                objectName: "modelChipSlot"
                                visible: root.expanded
                                // What the row leaves: the plus button and the hide-keyboard button
                                // (40 each, spacing 8), the grid's two column gaps, the trailing
                                // buttons.
                                width: Math.min(implicitWidth, Math.max(40, rows.width - trailingControls.width
                                                                        - (composer.focused && editor.hasKeys ? 112 : 64)))
                                menus: menus
                                ink: QuorTheme.composerForeground
                            }
                            // Only while the field itself has the keys, and never a Tab stop: the
                            // keys reaching it would leave the field and fold it away.
                            HideKeyboardButton {
                                visible: root.expanded && composer.focused && editor.hasKeys
                                labelColor: composer.labelColor
                                onClicked: composer.hideKeyboard()
                            }
                        }
                        ComposerTextEditor {
                            id: editor
                            objectName: "composerEditor"
                            Layout.row: 0
                            Layout.column: root.expanded ? 0 : 1
                            Layout.columnSpan: root.expanded ? 3 : 1
                            Layout.fillWidth: true
                            Layout.preferredHeight: composer.editorHeight
                            Layout.alignment: Qt.AlignVCenter
                            editorHeight: composer.editorHeight
                            draft: composer.draft
                            focused: composer.focused
                            placeholder: root.unavailable ? "Connect a provider to send a message" : "Follow up\u2026"
                            isEnabled: !root.unavailable
                            presentation: composer.presentation
                            submitsOnReturn: true
                            onSubmitted: {
                                if (composer.canSendOrStop && !composer.isRunning)
                                    composer.handlePrimaryAction();
                            }
                            onDraftEdited: text => composer.editDraft(text)
                            // The keys leaving the field for a control of the card keep it open
                            // (`keyHolder` reports when they leave the card).
                            onFocusEdited: focused => {
                                if (focused || !root.holdsKeys())
                                    composer.editFocus(focused)
                            }
                        }
                        Item {
                            Layout.row: 1
                            Layout.column: 1
                            Layout.fillWidth: true
                            visible: root.expanded
                        }
                        ComposerTrailingControls {
                            id: trailingControls
                            Layout.row: root.expanded ? 1 : 0
                            Layout.column: 2
                            Layout.alignment: Qt.AlignVCenter
                            visible: !root.unavailable
                            composer: composer
                        }
                    }
                }
            }

            VoiceRecordingControls {
                objectName: "recordingLayer"
                visible: root.recording
                x: 14
                width: parent.width - 28
                anchors.verticalCenter: parent.verticalCenter
                ink: QuorTheme.composerForeground
                controlFill: QuorTheme.chipFill
                onCancel: composer.cancelRecording()
                onConfirm: composer.confirmRecording()
            }

            // With no provider the whole card is one element that asks for provider setup; the
            // controls under it are hidden or ignored.
            Item {
                objectName: "unavailableCard"
                anchors.fill: parent
                visible: root.unavailable
                Accessible.role: Accessible.Button
                Accessible.name: "Connect a provider to send a message"
                Accessible.description: "Opens provider setup"
                Accessible.onPressAction: composer.tapCard()
            }
        }

        ComposerDictationErrorLine {
            error: composer.dictationError
            width: parent.width
        }
    }
}
