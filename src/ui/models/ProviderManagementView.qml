pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Models

// "Providers & API Keys": every provider that takes a key, each opening on a key editor (one
// at a time), and the custom OpenAI-compatible endpoint with its base URL, default model and
// key. Drafts are never filled from storage; each appearance refreshes every provider's models.
QuorListScreen {
    id: root

    property AgentEngine engine: ActiveAgentEngine.engine
    readonly property alias model: management

    title: "Providers & API Keys"

    ProviderManagementModel {
        id: management
        engine: root.engine
    }
    Component.onCompleted: management.appeared()

    QuorLayeredColor {
        id: sectionFill
        role: ThemeRole.ChipFill
        base: ThemeRole.ChatBackground
    }

    component ProviderRow: ColumnLayout {
        id: providerRow
        required property string providerID
        // Read afresh whenever the model bumps its revision (a plain read of it would be
        // compiled away as unused).
        readonly property var info: management.revision >= 0 ? management.row(providerRow.providerID) : ({})
        readonly property bool expanded: info.isExpanded
        objectName: "providerrow-" + providerID
        Layout.fillWidth: true
        Layout.topMargin: 2
        Layout.bottomMargin: 2
        spacing: 0

        AbstractButton {
            objectName: "rowButton"
            QuorFocusRing {}
            Layout.fillWidth: true
            implicitHeight: Math.max(48, label.implicitHeight + 12)
            Accessible.role: Accessible.Button
            Accessible.name: providerRow.info.accessibleName
            onClicked: management.toggle(providerRow.providerID)
            contentItem: RowLayout {
                id: label
                spacing: 12
                Item {
                    implicitWidth: 40
                    implicitHeight: 40
                    ProviderLogoView {
                        anchors.centerIn: parent
                        providerID: providerRow.providerID
                        size: "medium"
                        presentation: "contained"
                        accessibilityHidden: true
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        Layout.fillWidth: true
                        text: providerRow.info.title
                        textFormat: Text.PlainText
                        font: QuorTheme.body
                        color: QuorTheme.primaryStyle
                        elide: Text.ElideRight
                    }
                    Text {
                        objectName: "rowSubtitle"
                        Layout.fillWidth: true
                        text: providerRow.info.subtitle
                        textFormat: Text.PlainText
                        font: QuorTheme.caption
                        color: providerRow.info.hasProblem ? QuorTheme.danger : QuorTheme.secondaryStyle
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
                QuorIcon {
                    objectName: "connectedMark"
                    visible: providerRow.info.isConnected
                    implicitWidth: 16
                    implicitHeight: 16
                    name: "checkmark.circle.fill"
                    color: QuorTheme.ok
                    Accessible.role: Accessible.Graphic
                    Accessible.name: "Connected"
                }
                QuorIcon {
                    implicitWidth: 10
                    implicitHeight: 10
                    name: "chevron.right"
                    color: QuorTheme.tertiaryStyle
                    rotation: providerRow.expanded ? 90 : 0
                    Behavior on rotation { NumberAnimation { duration: QuorTheme.reduceMotion ? 0 : 180 } }
                }
            }
        }

        ColumnLayout {
            objectName: "keyEditor"
            visible: providerRow.expanded
            Layout.fillWidth: true
            Layout.topMargin: 10
            spacing: 10
            QuorSecretField {
                objectName: "keyField"
                Layout.fillWidth: true
                placeholderText: "Paste API key"
                font.family: QuorTheme.monospaced.family
                font.pixelSize: QuorTheme.subheadline.pixelSize
                text: management.draftRevision >= 0 ? management.draft(providerRow.providerID) : ""
                onTextEdited: management.setDraft(providerRow.providerID, text)
                onAccepted: management.submit(providerRow.providerID)
                Accessible.name: "Paste API key"
            }
            RowLayout {
                Button {
                    objectName: "saveKey"
                    text: "Save"
                    highlighted: true
                    font.family: QuorTheme.subheadline.family
                    font.weight: Font.DemiBold
                    enabled: management.draftRevision >= 0 && management.canSave(providerRow.providerID)
                    onClicked: management.submit(providerRow.providerID)
                }
                Button {
                    objectName: "clearKey"
                    visible: providerRow.info.canClear
                    text: "Clear"
                    palette.buttonText: QuorTheme.danger
                    font.family: QuorTheme.subheadline.family
                    font.weight: Font.DemiBold
                    onClicked: management.clearKey(providerRow.providerID)
                }
            }
        }
    }

    component Section: Rectangle {
        default property alias content: sectionColumn.data
        Layout.fillWidth: true
        implicitHeight: sectionColumn.implicitHeight + 16
        radius: 10
        color: sectionFill.color
        ColumnLayout {
            id: sectionColumn
            x: 14
            y: 8
            width: parent.width - 28
            spacing: 0
        }
    }

    Flickable {
        id: scroller
        objectName: "providerManagementScroller"
        // The control Tab reaches is scrolled into view.
        FocusReveal.enabled: true
        anchors.fill: parent
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: 24
            y: 24
            width: Math.min(scroller.width - 48, 720)
            spacing: 8

            Section {
                objectName: "providerSection"
                Repeater {
                    model: management.providerIDs
                    delegate: ProviderRow {
                        required property string modelData
                        providerID: modelData
                    }
                }
            }
            QuorFooterText {
                Layout.fillWidth: true
                Layout.leftMargin: 14
                text: "Keys stay in the system keyring. Paste to save — drafts are never prefilled from storage."
            }

            QuorSectionHeader {
                Layout.fillWidth: true
                Layout.topMargin: 16
                title: "Custom OpenAI-Compatible"
            }
            Section {
                objectName: "customSection"
                QuorFooterText {
                    Layout.fillWidth: true
                    Layout.bottomMargin: 8
                    text: "Custom endpoints receive your API key and prompts directly. Only use hosts you trust."
                }
                TextField {
                    objectName: "customBaseURL"
                    Layout.fillWidth: true
                    Layout.bottomMargin: baseURLProblem.visible ? 4 : 8
                    placeholderText: management.customBaseURLPlaceholder
                    inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase | Qt.ImhUrlCharactersOnly
                    font.family: QuorTheme.monospaced.family
                    font.pixelSize: QuorTheme.subheadline.pixelSize
                    text: management.customBaseURL
                    onTextEdited: management.customBaseURL = text
                    Accessible.name: "Custom base URL"
                }
                // Stored as typed all the same; this says why requests would not go anywhere.
                QuorFooterText {
                    id: baseURLProblem
                    objectName: "customBaseURLProblem"
                    Layout.fillWidth: true
                    Layout.bottomMargin: 8
                    visible: text !== ""
                    text: management.customBaseURLProblem
                    color: QuorTheme.danger
                }
                TextField {
                    objectName: "customModel"
                    Layout.fillWidth: true
                    Layout.bottomMargin: 4
                    placeholderText: "Default model"
                    inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                    font.family: QuorTheme.monospaced.family
                    font.pixelSize: QuorTheme.subheadline.pixelSize
                    text: management.customModel
                    onTextEdited: management.customModel = text
                    Accessible.name: "Custom default model"
                }
                ProviderRow {
                    providerID: "custom"
                }
            }
            QuorFooterText {
                objectName: "customFooter"
                Layout.fillWidth: true
                Layout.leftMargin: 14
                text: management.customFooter
            }
        }
    }

    Dialog {
        id: errorAlert
        objectName: "keyErrorAlert"
        // Centred in the window's overlay without being moved there: a parent taken from the
        // overlay re-reads the overlay through its new parent, a binding loop while the page
        // enters its window.
        anchors.centerIn: Overlay.overlay
        modal: true
        width: 380
        title: "Couldn’t save key"
        visible: management.hasKeyError
        onClosed: management.dismissError()
        contentItem: Text {
            objectName: "keyErrorMessage"
            text: management.keyError
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QuorTheme.body
            color: QuorTheme.primaryStyle
        }
        footer: DialogButtonBox {
            Button {
                objectName: "keyErrorOK"
                text: "OK"
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
                onClicked: errorAlert.close()
            }
        }
    }
}
