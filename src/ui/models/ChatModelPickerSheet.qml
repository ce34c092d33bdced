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

    property AgentEngine engine: null
    readonly property alias picker: picker
    readonly property alias stack: stack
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

            header: Control {
                objectName: "pickerToolbar"
                topPadding: 16
                bottomPadding: 12
                leftPadding: 24
                rightPadding: 24
                background: QuorMaterial {}
                contentItem: RowLayout {
                    spacing: 16
                    Text {
                        objectName: "sheetTitle"
                        text: "Model"
                        textFormat: Text.PlainText
                        font: QuorTheme.headline
                        color: QuorTheme.primaryStyle
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Item { Layout.fillWidth: true }
                    Rectangle {
                        Layout.preferredWidth: 300
                        Layout.preferredHeight: 32
                        radius: 10
                        color: QuorTheme.chipFill
                        RowLayout {
                            anchors.fill: parent
                            anchors.leftMargin: 10
                            anchors.rightMargin: 10
                            spacing: 6
                            QuorIcon {
                                Layout.preferredWidth: QuorKitRules.symbolSize(QuorTheme.body)
                                Layout.preferredHeight: Layout.preferredWidth
                                name: "magnifyingglass"
                                color: QuorTheme.secondaryStyle
                                Accessible.ignored: true
                            }
                            TextField {
                                id: searchField
                                objectName: "pickerSearchField"
                                Layout.fillWidth: true
                                placeholderText: "Search models or providers"
                                placeholderTextColor: QuorTheme.tertiaryStyle
                                color: QuorTheme.primaryStyle
                                font: QuorTheme.body
                                inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                                padding: 0
                                background: null
                                text: picker.query
                                onTextEdited: picker.query = text
                                Accessible.name: "Search models or providers"
                            }
                        }
                    }
                }
            }

            footer: Control {
                objectName: "pickerBottomBar"
                leftPadding: 24
                rightPadding: 24
                topPadding: 12
                bottomPadding: 12
                background: QuorGlassBarBackground {
                    tint: QuorTheme.runtime.chatBackground
                    separator: QuorTheme.runtime.separator
                    tintOpacity: 0.34
                    reduceTransparency: false
                    separatorEdge: QuorGlassBarBackground.BottomEdge
                }
                contentItem: RowLayout {
                    Item { Layout.fillWidth: true }
                    AbstractButton {
                        id: doneButton
                        objectName: "pickerDoneButton"
                        text: "Done"
                        hoverEnabled: true
                        Accessible.role: Accessible.Button
                        Accessible.name: text
                        leftPadding: 16
                        rightPadding: 16
                        topPadding: 7
                        bottomPadding: 7
                        onClicked: root.done()
                        background: Rectangle {
                            radius: height / 2
                            color: QuorTheme.runtime.accent
                            opacity: doneButton.pressed ? 0.75 : 1
                        }
                        contentItem: Text {
                            text: doneButton.text
                            textFormat: Text.PlainText
                            font: QuorKitRules.styledFont(QuorTheme.body, Font.DemiBold)
                            color: ModelVocabulary.selectedChipText
                        }
                    }
                }
            }

            Flickable {
                id: flick
                objectName: "pickerList"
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
                            delegate: AbstractButton {
                                id: recentRow
                                required property string providerID
                                required property string modelID
                                readonly property string name: picker.modelName(modelID)
                                Layout.fillWidth: true
                                hoverEnabled: true
                                padding: 4
                                Accessible.role: Accessible.Button
                                Accessible.name: "Recent " + recentRow.name
                                onClicked: picker.selectRecent(recentRow.providerID, recentRow.modelID)
                                contentItem: RowLayout {
                                    spacing: 12
                                    ProviderLogoView {
                                        providerID: recentRow.providerID
                                        size: "compact"
                                        presentation: "contained"
                                        logoState: "normal"
                                        accessibilityHidden: true
                                    }
                                    ColumnLayout {
                                        Layout.fillWidth: true
                                        spacing: 2
                                        Text {
                                            Layout.fillWidth: true
                                            text: recentRow.name
                                            textFormat: Text.PlainText
                                            elide: Text.ElideRight
                                            font: QuorTheme.body
                                            color: QuorTheme.primaryStyle
                                            Accessible.ignored: true
                                        }
                                        Text {
                                            Layout.fillWidth: true
                                            text: picker.destinationHost(recentRow.providerID)
                                            textFormat: Text.PlainText
                                            maximumLineCount: 1
                                            elide: Text.ElideRight
                                            font: QuorTheme.caption2
                                            color: QuorTheme.secondaryStyle
                                            Accessible.ignored: true
                                        }
                                    }
                                }
                            }
                        }
                    }

                    Rectangle {
                        objectName: "smartRoutingNote"
                        Layout.fillWidth: true
                        Layout.topMargin: 6
                        visible: picker.smartRoutingEnabled
                        implicitHeight: note.implicitHeight + 20
                        radius: 12
                        color: Qt.rgba(QuorTheme.runtime.accent.r, QuorTheme.runtime.accent.g, QuorTheme.runtime.accent.b, 0.08)
                        RowLayout {
                            id: note
                            x: 14
                            y: 10
                            width: parent.width - 28
                            spacing: 10
                            QuorIcon {
                                Layout.alignment: Qt.AlignTop
                                Layout.preferredWidth: QuorKitRules.symbolSize(QuorTheme.caption)
                                Layout.preferredHeight: Layout.preferredWidth
                                name: "sparkles"
                                color: QuorTheme.runtime.accent
                                Accessible.ignored: true
                            }
                            Text {
                                Layout.fillWidth: true
                                text: "Vidod Urara is active. Selecting a provider model below switches to manual mode."
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font: QuorTheme.caption
                                color: QuorTheme.secondaryStyle
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                            }
                        }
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

                    ColumnLayout {
                        objectName: "emptyState"
                        Layout.fillWidth: true
                        Layout.topMargin: 8
                        Layout.bottomMargin: 8
                        Layout.leftMargin: 4
                        visible: picker.showsEmptyState
                        spacing: 8
                        Accessible.role: Accessible.StaticText
                        Accessible.name: picker.emptyTitle + ". " + picker.emptySubtitle
                        Text {
                            objectName: "emptyTitle"
                            Layout.fillWidth: true
                            text: picker.emptyTitle
                            textFormat: Text.PlainText
                            font: QuorKitRules.styledFont(QuorTheme.subheadline, Font.DemiBold)
                            color: QuorTheme.primaryStyle
                            Accessible.ignored: true
                        }
                        Text {
                            objectName: "emptySubtitle"
                            Layout.fillWidth: true
                            text: picker.emptySubtitle
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: QuorTheme.caption
                            color: QuorTheme.secondaryStyle
                            Accessible.ignored: true
                        }
                        AbstractButton {
                            id: clearButton
                            objectName: "clearFiltersButton"
                            Layout.topMargin: 2
                            visible: picker.showsClearFilters
                            text: "Clear filters"
                            Accessible.role: Accessible.Button
                            Accessible.name: text
                            onClicked: picker.clearFilters()
                            contentItem: Text {
                                text: clearButton.text
                                textFormat: Text.PlainText
                                font: QuorKitRules.styledFont(QuorTheme.caption, Font.DemiBold)
                                color: QuorTheme.runtime.accent
                                opacity: clearButton.pressed ? 0.6 : 1
                            }
                        }
                    }

                    Repeater {
                        model: picker.sections
                        delegate: ColumnLayout {
                            id: section
                            required property string providerID
                            required property string title
                            required property string subtitle
                            required property string status
                            required property string statusReason
                            required property bool isExpanded
                            required property bool hasAction
                            required property string footer
                            required property int modelCount
                            required property bool showsSeeAll
                            required property bool needsKey
                            required property QtObject rows

                            objectName: "section-" + providerID
                            Layout.fillWidth: true
                            Layout.topMargin: 6
                            spacing: 4

                            ProviderSectionHeader {
                                Layout.fillWidth: true
                                providerID: section.providerID
                                title: section.title
                                subtitle: section.subtitle
                                status: section.status
                                statusReason: section.statusReason
                                isExpanded: section.isExpanded
                                showsChevron: true
                                canToggle: true
                                hasAction: section.hasAction
                                onToggleRequested: picker.toggleExpanded(section.providerID)
                                onActionRequested: picker.openConfiguration(section.providerID)
                            }
                            Item {
                                Layout.fillWidth: true
                                Layout.preferredHeight: sectionRows.implicitHeight
                                clip: true
                                Behavior on Layout.preferredHeight {
                                    enabled: !QuorTheme.reduceMotion && picker.expansionDuration > 0
                                    NumberAnimation {
                                        duration: picker.expansionDuration
                                        easing.type: Easing.InOutQuad
                                    }
                                }
                                ColumnLayout {
                                    id: sectionRows
                                    width: parent.width
                                    spacing: 2
                                    Repeater {
                                        model: section.rows
                                        delegate: PickerModelRowButton {
                                            id: rowButton
                                            Layout.fillWidth: true
                                            Layout.leftMargin: 22
                                            onClicked: picker.chooseModel(section.providerID, rowButton.modelID)
                                            onDetailsRequested: picker.showDetails(section.providerID, rowButton.modelID)
                                            onAddKeyRequested: picker.addKey(section.providerID, rowButton.modelID)
                                        }
                                    }
                                    AbstractButton {
                                        id: seeAll
                                        objectName: "seeAll-" + section.providerID
                                        Layout.leftMargin: 34
                                        Layout.topMargin: 4
                                        visible: section.showsSeeAll
                                        text: "See all " + section.modelCount + " models"
                                        Accessible.role: Accessible.Link
                                        Accessible.name: text
                                        onClicked: root.openProviderModels(section.providerID, section.needsKey)
                                        contentItem: Text {
                                            text: seeAll.text
                                            textFormat: Text.PlainText
                                            font: QuorKitRules.styledFont(QuorTheme.subheadline, Font.DemiBold)
                                            color: QuorTheme.runtime.accent
                                            opacity: seeAll.pressed ? 0.6 : 1
                                        }
                                    }
                                    Text {
                                        Layout.fillWidth: true
                                        Layout.leftMargin: 34
                                        visible: section.footer !== ""
                                        text: section.footer
                                        textFormat: Text.PlainText
                                        wrapMode: Text.Wrap
                                        font: QuorTheme.footnote
                                        color: QuorTheme.secondaryStyle
                                        Accessible.role: Accessible.StaticText
                                        Accessible.name: text
                                    }
                                }
                            }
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
        onDismissed: picker.configureProviderID = ""
        content: ColumnLayout {
            spacing: 0
            RowLayout {
                Layout.fillWidth: true
                Layout.margins: 12
                Button {
                    objectName: "configurationDoneButton"
                    text: "Done"
                    Accessible.name: text
                    onClicked: picker.configurationDone()
                }
                Item { Layout.fillWidth: true }
            }
            ProviderManagementView {
                Layout.fillWidth: true
                Layout.fillHeight: true
                engine: root.engine
            }
        }
    }

    PickerNestedSheet {
        id: detailsSheet
        objectName: "detailsSheet"
        shown: picker.hasDetailsTarget
        onDismissed: picker.closeDetails()
        content: picker.detailsProviderAvailable ? detailsContent : null
    }
    Component {
        id: detailsContent
        ColumnLayout {
            spacing: 0
            RowLayout {
                Layout.fillWidth: true
                Layout.margins: 12
                Button {
                    objectName: "detailsDoneButton"
                    text: "Done"
                    Accessible.name: text
                    onClicked: picker.closeDetails()
                }
                Item { Layout.fillWidth: true }
            }
            ModelDetailsView {
                Layout.fillWidth: true
                Layout.fillHeight: true
                engine: root.engine
                providerID: picker.detailsProviderID
                modelID: picker.detailsModelID
                isReady: picker.detailsIsReady
                needsKey: picker.detailsNeedsKey
            }
        }
    }
}
