pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Models

// The model picker's building blocks over the live engine, for `quorspan --open model-blocks`:
// the selection summary, the Vidod Urara row, the filter bar and one section per available
// provider that expands to its models; a model opens its details page.
QuorListScreen {
    id: root

    property AgentEngine engine: ActiveAgentEngine.engine
    property string filter: "all"

    title: "Model"

    ModelBlocksPageModel {
        id: sections
        engine: root.engine
    }

    Flickable {
        // The control Tab reaches is scrolled into view.
        FocusReveal.enabled: true
        anchors.fill: parent
        contentHeight: column.implicitHeight + 40
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: 20
            y: 20
            width: parent.width - 40
            spacing: 12

            ModelPickerSelectionSummary {
                objectName: "selectionSummary"
                Layout.fillWidth: true
                engine: root.engine
            }
            SmartRoutingRow {
                Layout.fillWidth: true
                isOn: root.engine ? root.engine.smartRoutingEnabled : false
                onSwitched: on => {
                    if (root.engine)
                        root.engine.smartRoutingEnabled = on
                }
            }
            ModelPickerFilterBar {
                objectName: "filterBar"
                Layout.fillWidth: true
                selection: root.filter
                onChosen: filter => root.filter = filter
            }

            Repeater {
                model: sections
                delegate: ColumnLayout {
                    id: section
                    required property string providerID
                    required property string title
                    required property string subtitle
                    required property string status
                    required property bool isReady
                    required property bool needsKey
                    property bool expanded: false

                    Layout.fillWidth: true
                    spacing: 6

                    ProviderSectionHeader {
                        Layout.fillWidth: true
                        providerID: section.providerID
                        title: section.title
                        subtitle: section.subtitle
                        status: section.status
                        isExpanded: section.expanded
                        canToggle: true
                        onToggleRequested: section.expanded = !section.expanded
                    }
                    Repeater {
                        model: {
                            void section.status // key changes redraw the rows
                            return section.expanded ? sections.modelRows(section.providerID) : []
                        }
                        delegate: AbstractButton {
                            id: rowButton
                            required property var modelData
                            QuorFocusRing {}
                            Layout.fillWidth: true
                            Layout.leftMargin: 22
                            hoverEnabled: true
                            Accessible.role: Accessible.Button
                            Accessible.name: row.layout.accessibleName
                            onClicked: root.StackView.view?.push(detailsPage, {
                                providerID: section.providerID,
                                modelID: rowButton.modelData.modelID,
                                isReady: section.isReady,
                                needsKey: section.needsKey
                            })
                            contentItem: CompactModelRow {
                                id: row
                                title: rowButton.modelData.title
                                description: rowButton.modelData.description
                                badges: rowButton.modelData.badges
                                selected: rowButton.modelData.selected
                                subdued: rowButton.modelData.subdued
                                showsMemory: rowButton.modelData.showsMemory
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: detailsPage
        ModelDetailsView {
            id: detailsView
            engine: root.engine
            focus: true
            Keys.onEscapePressed: detailsView.StackView.view?.pop()
        }
    }
}
