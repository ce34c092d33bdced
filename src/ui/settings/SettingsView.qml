// Not "ComponentBehavior: Bound": Qt 6.4 refuses to let a Loader build a bound component, and
// the two sheets' contents are built by Loaders. They still reach only `root` and `windowModel`.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Models
import Quorspan.Onboarding
import Quorspan.Settings

// The settings window, the content of the chat's settings sheet: the section sidebar beside a
// stack whose root is the selected section's page, a bottom bar with "Done", and the two sheets
// the pages ask for (a legal document, the model picker). Every presentation is a new view, so
// it starts at General with no sheet; the host closes it on `done()` and on Escape.
Item {
    id: root
    objectName: "settingsView"

    property AgentEngine engine: null
    readonly property alias window: windowModel
    readonly property alias detailStack: detail
    readonly property alias frame: frame
    // Smaller hosts clip the window rather than squeeze it.
    readonly property real minimumWidth: 760
    readonly property real minimumHeight: 540
    signal done

    implicitWidth: 800
    implicitHeight: 600

    SettingsWindowModel {
        id: windowModel
        engine: root.engine
        onSelectionChanged: root.showSection()
    }
    Component.onCompleted: {
        windowModel.shown()
        root.showSection()
    }
    Component.onDestruction: windowModel.closed()

    SettingsDetailView {
        id: pages
        engine: root.engine
        window: windowModel
    }

    // The section's page becomes the stack's only page.
    function showSection() {
        const page = pages.pageFor(windowModel.selection)
        if (detail.depth === 0)
            detail.push(page, {}, StackView.Immediate)
        else
            detail.replace(null, page, {}, StackView.Immediate)
    }

    Page {
        id: frame
        objectName: "settingsFrame"
        width: Math.max(root.width, root.minimumWidth)
        height: Math.max(root.height, root.minimumHeight)
        // The window's tint.
        palette.highlight: QuorTheme.brandYellowStrong
        palette.highlightedText: QuorKitRules.labelOn(QuorTheme.brandYellowStrong)
        palette.link: QuorTheme.brandYellowStrong

        background: Rectangle {
            color: QuorTheme.warmCanvas
        }

        contentItem: SplitView {
            id: split
            orientation: Qt.Horizontal

            SettingsSidebar {
                objectName: "settingsSidebar"
                SplitView.minimumWidth: 190
                SplitView.preferredWidth: 220
                selection: windowModel.selection
                onSelected: section => windowModel.select(section)
            }
            StackView {
                id: detail
                objectName: "settingsDetailStack"
                // A pushed page moves its title clear of the back button.
                readonly property real pageLeadingInset: backButton.visible ? 40 : 0
                SplitView.fillWidth: true
                SplitView.minimumWidth: 400
                clip: true
            }
        }

        footer: Control {
            objectName: "settingsBottomBar"
            // A page with a "Done" of its own in its title bar (the chat background's, which
            // applies its draft) is left through that one: two would ask which is meant.
            visible: !(detail.currentItem && detail.currentItem.ownsDone === true)
            leftPadding: 24
            rightPadding: 24
            topPadding: 12
            bottomPadding: 12
            background: QuorGlassBarBackground {
                tint: QuorTheme.secondaryWarmCanvas
                separator: QuorTheme.separator
                tintOpacity: 0.14
                reduceTransparency: QuorTheme.reduceTransparency
                separatorEdge: QuorGlassBarBackground.TopEdge
            }
            contentItem: RowLayout {
                Item { Layout.fillWidth: true }
                QuorDoneButton {
                    objectName: "settingsDoneButton"
                    surface: QuorTheme.secondaryWarmCanvas
                    onClicked: root.done()
                }
            }
        }
    }

    // Back from a page pushed within a section, over the start of its header; a page that must
    // be left through its own buttons says so with `hidesBackButton`.
    QuorToolbarIconButton {
        id: backButton
        objectName: "settingsBackButton"
        parent: detail
        z: 10
        x: 8
        y: (QuorKitRules.metrics.listScreenHeaderHeight - height) / 2
        visible: detail.depth > 1 && detail.currentItem !== null && detail.currentItem.hidesBackButton !== true
        iconName: "chevron.left"
        text: "Back"
        onClicked: detail.pop()
    }

    // ---- The window's sheets, over the whole window ----

    QuorSheet {
        id: legalSheet
        objectName: "settingsLegalSheet"
        shown: windowModel.legalSheet !== ""
        minimumWidth: 560
        minimumHeight: 520
        idealWidth: 720
        idealHeight: 680
        onDismissed: windowModel.closeDocument()
        Loader {
            anchors.fill: parent
            // The sheet's content takes the keys at once (a Loader is a focus scope).
            focus: true
            active: legalSheet.visible
            clip: true
            sourceComponent: LegalDocumentSheet {
                document: root.legalDocument(windowModel.legalSheet)
                onDone: legalSheet.close()
            }
        }
    }
    QuorSheet {
        id: modelPickerSheet
        objectName: "settingsModelPickerSheet"
        shown: windowModel.showModelPicker
        cornerRadius: 28
        minimumWidth: 620
        minimumHeight: 640
        idealWidth: 720
        idealHeight: 760
        // The picker opens sheets of its own; while one is open this one lets it have the wheel
        // and the keys (as the chat's picker sheet does).
        readonly property bool nestedOpen: pickerContent.item !== null && pickerContent.item.nestedSheetOpen === true
        modal: !modelPickerSheet.nestedOpen
        closePolicy: modelPickerSheet.nestedOpen ? Popup.NoAutoClose : (Popup.CloseOnEscape | Popup.CloseOnPressOutside)
        onDismissed: windowModel.closeModelPicker()
        Loader {
            id: pickerContent
            anchors.fill: parent
            focus: true
            active: modelPickerSheet.visible
            clip: true
            sourceComponent: ChatModelPickerSheet {
                engine: root.engine
                onDone: modelPickerSheet.close()
            }
        }
    }

    function legalDocument(raw) {
        switch (raw) {
        case "terms": return Legal.LegalDocument.terms
        case "aiDisclaimer": return Legal.LegalDocument.aiDisclaimer
        default: return Legal.LegalDocument.privacy
        }
    }
}
