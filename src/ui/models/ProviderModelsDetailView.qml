// Not "ComponentBehavior: Bound": the picker pushes this page on its StackView.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Models

// Every listed model of one provider, opened by a picker section's "See all" link. Choosing a
// model, asking for its details and adding a key are handed back through the signals; "Add Key"
// shows only when the picker offers it.
QuorListScreen {
    id: root

    property AgentEngine engine
    property string providerID: ""
    property var models: []
    property bool offersAddKey: false
    readonly property alias page: page

    signal selected(string modelID)
    signal detailsRequested(string modelID)
    signal addKeyRequested()

    title: page.title
    focus: true

    ProviderModelsPageModel {
        id: page
        engine: root.engine
        providerID: root.providerID
        models: root.models
    }

    Button {
        objectName: "addKeyButton"
        parent: root.header
        anchors.right: parent ? parent.right : undefined
        anchors.rightMargin: 16
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        visible: root.offersAddKey
        text: "Add Key"
        Accessible.name: text
        palette.buttonText: QuorTheme.runtime.accent
        onClicked: root.addKeyRequested()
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
            spacing: 8
            visible: page.providerFound

            QuorSectionHeader {
                objectName: "providerModelsHeader"
                Layout.fillWidth: true
                title: page.brandName
                trailing: page.countText
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: rows.implicitHeight + 12
                radius: 14
                color: QuorTheme.chipFill
                ColumnLayout {
                    id: rows
                    x: 6
                    y: 6
                    width: parent.width - 12
                    spacing: 2
                    Repeater {
                        model: page.rows
                        delegate: PickerModelRowButton {
                            id: rowButton
                            Layout.fillWidth: true
                            onClicked: root.selected(rowButton.modelID)
                            onDetailsRequested: root.detailsRequested(rowButton.modelID)
                        }
                    }
                }
            }
        }
    }
}
