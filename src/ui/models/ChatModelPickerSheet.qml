// Not "ComponentBehavior: Bound": the list page and the nested sheets' contents are built by a
// StackView and Loaders, which Qt 6.4 refuses for bound components.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Models

// The "Model" sheet: choose Vidod Urara with a profile, or one model of one provider, found by
// search and capability filters in provider sections. The presenter sizes it, gives it the
// engine and closes it on `done()`. Escape closes it, or first steps back from a pushed page.
FocusScope {
    id: root
    objectName: "chatModelPickerSheet"

    property AgentEngine engine: null
    readonly property alias picker: picker
    readonly property alias stack: stack
    // One of the picker's own sheets ("Providers & API Keys", a model's details) is open over it.
    readonly property bool nestedSheetOpen: configurationSheet.visible || detailsSheet.visible
    signal done()

    focus: true

    ChatModelPickerSheetModel {
        id: picker
        engine: root.engine
        onDismissRequested: root.done()
    }
    Component.onCompleted: picker.appeared()

    Keys.onEscapePressed: {
        if (stack.depth > 1)
            stack.pop()
        else
            root.done()
    }

    StackView {
        id: stack
        anchors.fill: parent
        focus: true
        initialItem: listPage
    }

    Component {
        id: listPage
        Page {
            id: page
            background: null

            header: PickerSheetToolbar { picker: root.picker }

            footer: PickerSheetBottomBar { onDone: root.done() }

            Flickable {
                id: flick
                objectName: "pickerList"
                // The control Tab reaches is scrolled into view.
                FocusReveal.enabled: true
                anchors.fill: parent
                contentHeight: column.implicitHeight + 40
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                ScrollBar.vertical: ScrollBar {}

                ColumnLayout {
                    id: column
                    x: 20
                    y: 16
                    width: flick.width - 40
                    spacing: 10

                    ModelPickerSelectionSummary {
                        objectName: "selectionSummary"
                        Layout.fillWidth: true
                        Layout.bottomMargin: 6
                        engine: root.engine
                    }

                    QuorSectionHeader {
                        Layout.fillWidth: true
                        Layout.leftMargin: 4
                        title: "Vidod Urara"
                    }
                    Card {
                        SmartRoutingRow {
                            objectName: "smartRoutingRow"
                            Layout.fillWidth: true
                            isOn: picker.smartRoutingEnabled
                            readinessLabel: picker.readinessLabel
                            onSwitched: on => picker.setSmartRouting(on)
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            visible: picker.smartRoutingEnabled
                            Text {
                                Layout.fillWidth: true
                                text: "Profile"
                                textFormat: Text.PlainText
                                font: QuorTheme.body
                                color: QuorTheme.primaryStyle
                            }
                            ComboBox {
                                objectName: "profilePicker"
                                model: RoutingProfileTexts.titles
                                currentIndex: picker.profileIndex
                                Accessible.name: "Profile"
                                onActivated: index => picker.setProfile(index)
                            }
                        }
                        Text {
                            objectName: "profileDescription"
                            Layout.fillWidth: true
                            visible: picker.smartRoutingEnabled
                            text: picker.profileDescription
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: QuorTheme.caption
                            color: QuorTheme.secondaryStyle
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }

                    QuorSectionHeader {
                        Layout.fillWidth: true
                        Layout.leftMargin: 4
                        Layout.topMargin: 6
                        visible: picker.showsRecent
                        title: "Recent"
                    }
                    Card {
                        objectName: "recentSection"
                        visible: picker.showsRecent
                        Repeater {
                            model: picker.recents
                            delegate: PickerRecentRow { picker: root.picker }
                        }
                    }

                    PickerSmartRoutingNote {
                        Layout.fillWidth: true
                        Layout.topMargin: 6
                        visible: picker.smartRoutingEnabled
                    }

                    ModelPickerFilterBar {
                        objectName: "filterBar"
                        Layout.fillWidth: true
                        Layout.topMargin: 6
                        selection: picker.filter
                        onChosen: filter => picker.filter = filter
                    }

                    RowLayout {
                        objectName: "loadingRow"
                        Layout.fillWidth: true
                        Layout.margins: 8
                        visible: picker.showsLoading
                        spacing: 12
                        BusyIndicator {
                            Layout.preferredWidth: 20
                            Layout.preferredHeight: 20
                            running: picker.showsLoading
                        }
                        Text {
                            Layout.fillWidth: true
                            text: "Loading models\u2026"
                            textFormat: Text.PlainText
                            font: QuorTheme.subheadline
                            color: QuorTheme.secondaryStyle
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }

                    PickerEmptyState {
                        Layout.fillWidth: true
                        Layout.topMargin: 8
                        Layout.bottomMargin: 8
                        Layout.leftMargin: 4
                        picker: root.picker
                    }

                    Repeater {
                        model: picker.sections
                        delegate: PickerProviderSection {
                            id: providerSection
                            picker: root.picker
                            onSeeAllRequested: root.openProviderModels(providerSection.providerID, providerSection.needsKey)
                        }
                    }
                }
            }
        }
    }

    // A grouped list section's card.
    component Card: Rectangle {
        default property alias rows: cardColumn.data
        Layout.fillWidth: true
        implicitHeight: cardColumn.implicitHeight + 24
        radius: 14
        color: QuorTheme.chipFill
        ColumnLayout {
            id: cardColumn
            x: 14
            y: 12
            width: parent.width - 28
            spacing: 10
        }
    }

    function openProviderModels(providerID, needsKey) {
        const models = picker.sectionModels(providerID)
        const page = stack.push(providerModelsPage, {
            engine: root.engine,
            providerID: providerID,
            models: models,
            offersAddKey: needsKey
        })
        page.selected.connect(modelID => picker.chooseModel(providerID, modelID))
        page.detailsRequested.connect(modelID => picker.showDetails(providerID, modelID))
        page.addKeyRequested.connect(() => picker.addKey(providerID, models.length > 0 ? models[0] : ""))
    }

    Component {
        id: providerModelsPage
        ProviderModelsDetailView {}
    }

    PickerNestedSheet {
        id: configurationSheet
        objectName: "configurationSheet"
        shown: picker.configureProviderID !== ""
        doneButtonName: "configurationDoneButton"
        onDone: picker.configurationDone()
        onDismissed: picker.configureProviderID = ""
        content: ProviderManagementView {
            engine: root.engine
        }
    }

    PickerNestedSheet {
        id: detailsSheet
        objectName: "detailsSheet"
        shown: picker.hasDetailsTarget
        doneButtonName: "detailsDoneButton"
        onDone: picker.closeDetails()
        onDismissed: picker.closeDetails()
        content: picker.detailsProviderAvailable ? detailsContent : null
    }
    Component {
        id: detailsContent
        ModelDetailsView {
            engine: root.engine
            providerID: picker.detailsProviderID
            modelID: picker.detailsModelID
            isReady: picker.detailsIsReady
            needsKey: picker.detailsNeedsKey
        }
    }
}
