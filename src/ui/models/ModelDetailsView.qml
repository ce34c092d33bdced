pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Models

// What one model of one provider is and can do: names, the raw id (selectable), whether it can
// run now and five answers from the provider. Read-only; closing it is the presenter's business.
QuorListScreen {
    id: root

    property AgentEngine engine
    property string providerID: ""
    property string modelID: ""
    property bool isReady: false
    property bool needsKey: false
    readonly property alias details: details

    title: "Model details"

    ModelDetailsModel {
        id: details
        engine: root.engine
        providerID: root.providerID
        modelID: root.modelID
        isReady: root.isReady
        needsKey: root.needsKey
    }

    Flickable {
        // The control Tab reaches is scrolled into view.
        FocusReveal.enabled: true
        anchors.fill: parent
        contentHeight: sections.implicitHeight + 40
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: sections
            x: 20
            y: 20
            width: parent.width - 40
            spacing: 8

            QuorSurface {
                Layout.fillWidth: true
                implicitHeight: header.implicitHeight + 2 * 12
                variant: QuorSurface.Flat
                cornerRadius: 10
                RowLayout {
                    id: header
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 12
                    ProviderLogo {
                        objectName: "detailsLogo"
                        providerID: root.providerID
                        size: "header"
                        presentation: "contained"
                        logoState: "normal"
                        showsAccessibilityLabel: false
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 4
                        Text {
                            objectName: "detailsModelName"
                            Layout.fillWidth: true
                            text: details.modelName
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: QuorTheme.headline
                            color: QuorTheme.primaryStyle
                        }
                        Text {
                            objectName: "detailsProviderName"
                            Layout.fillWidth: true
                            text: details.providerName
                            textFormat: Text.PlainText
                            font: QuorTheme.subheadline
                            color: QuorTheme.secondaryStyle
                        }
                    }
                }
            }

            QuorSectionHeader {
                Layout.fillWidth: true
                Layout.topMargin: 12
                title: "Details"
            }
            QuorSurface {
                Layout.fillWidth: true
                implicitHeight: detailRows.implicitHeight + 2 * 12
                variant: QuorSurface.Flat
                cornerRadius: 10
                ColumnLayout {
                    id: detailRows
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 10
                    ModelDetailsRow {
                        Layout.fillWidth: true
                        label: "Provider"
                        value: details.providerRowValue
                    }
                    ModelDetailsRow {
                        objectName: "detailsModelID"
                        Layout.fillWidth: true
                        label: "Model ID"
                        value: root.modelID
                        valueFont: Qt.font({family: QuorTheme.monospaced.family, pointSize: QuorTheme.footnote.pointSize})
                        selectable: true
                    }
                    ModelDetailsRow {
                        objectName: "detailsAvailability"
                        Layout.fillWidth: true
                        label: "Availability"
                        value: details.availability
                    }
                }
            }

            QuorSectionHeader {
                Layout.fillWidth: true
                Layout.topMargin: 12
                title: "Capabilities"
            }
            QuorSurface {
                Layout.fillWidth: true
                implicitHeight: capabilityRows.implicitHeight + 2 * 12
                variant: QuorSurface.Flat
                cornerRadius: 10
                ColumnLayout {
                    id: capabilityRows
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 10
                    Repeater {
                        model: details.capabilityRows
                        delegate: ModelDetailsRow {
                            required property var modelData
                            Layout.fillWidth: true
                            label: modelData.title
                            value: modelData.supported ? "Yes" : "No"
                            valueColor: modelData.supported ? QuorTheme.ok : QuorTheme.secondaryStyle
                        }
                    }
                }
            }

            QuorSurface {
                objectName: "detailsKeyNote"
                Layout.fillWidth: true
                Layout.topMargin: 12
                implicitHeight: keyNote.implicitHeight + 2 * 12
                visible: details.showsKeyNote
                variant: QuorSurface.Flat
                cornerRadius: 10
                Text {
                    id: keyNote
                    anchors.fill: parent
                    anchors.margins: 12
                    text: "An API key is required before this model can run."
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: QuorTheme.footnote
                    color: QuorTheme.secondaryStyle
                }
            }
        }
    }
}
