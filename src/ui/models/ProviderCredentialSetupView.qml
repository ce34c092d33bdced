pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Models

// The key page of one provider: who it is, the key field with its save-and-verify button and
// result line, and, once a key is stored, its deletion behind a confirmation. The key is only
// ever in the field; nothing stored is shown.
Page {
    id: root

    property AgentEngine engine: null
    property string providerID: ""
    // The sheet the page was pushed from; it hears of a save even after the page is gone.
    property ConnectProviderSheetModel sheet: null
    readonly property alias model: page
    signal connected

    title: page.displayName
    palette.highlight: QuorTheme.runtime.accent
    palette.highlightedText: QuorKitRules.labelOn(QuorTheme.runtime.accent, QuorTheme.runtime.accentOnAccent)

    ProviderCredentialSetupModel {
        id: page
        engine: root.engine
        providerID: root.providerID
        sheet: root.sheet
        onConnected: root.connected()
    }

    background: Rectangle { color: QuorTheme.runtime.chatBackground }

    component FormSection: Rectangle {
        default property alias content: sectionColumn.data
        Layout.fillWidth: true
        implicitHeight: sectionColumn.implicitHeight + 28
        radius: 10
        color: sectionFill.color
        ColumnLayout {
            id: sectionColumn
            x: 14
            y: 14
            width: parent.width - 28
            spacing: 10
        }
    }
    QuorLayeredColor {
        id: sectionFill
        role: ThemeRole.ChipFill
        base: ThemeRole.ChatBackground
    }

    Flickable {
        id: scroller
        // The control Tab reaches is scrolled into view.
        FocusReveal.enabled: true
        anchors.fill: parent
        contentHeight: form.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: form
            x: 24
            y: 24
            width: scroller.width - 48
            spacing: 8

            FormSection {
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 14
                    ProviderLogoView {
                        providerID: root.providerID
                        size: "large"
                        presentation: "contained"
                        accessibilityHidden: true
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 4
                        Text {
                            objectName: "providerName"
                            Layout.fillWidth: true
                            text: page.displayName
                            textFormat: Text.PlainText
                            font.pixelSize: QuorTheme.title3.pixelSize
                            font.family: QuorTheme.title3.family
                            font.weight: Font.DemiBold
                            color: QuorTheme.primaryStyle
                            wrapMode: Text.Wrap
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }
                        Text {
                            Layout.fillWidth: true
                            text: page.providerDescription
                            textFormat: Text.PlainText
                            font: QuorTheme.subheadline
                            color: QuorTheme.secondaryStyle
                            wrapMode: Text.Wrap
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }
                }
                QuorFooterText {
                    Layout.fillWidth: true
                    text: "API keys stay in the system keyring on this computer. Quorspan does not operate a proxy or account server for your chats."
                }
            }

            QuorSectionHeader {
                Layout.fillWidth: true
                Layout.topMargin: 12
                title: "API key"
            }
            FormSection {
                QuorSecretField {
                    id: keyField
                    objectName: "apiKeyField"
                    Layout.fillWidth: true
                    placeholderText: "Paste API key"
                    font.family: QuorTheme.monospaced.family
                    font.pixelSize: QuorTheme.body.pixelSize
                    text: page.keyDraft
                    onTextEdited: page.keyDraft = text
                    Accessible.name: "API key"
                    // Return does nothing here: saving is the button's alone.
                    Keys.onReturnPressed: event => event.accepted = true
                    Keys.onEnterPressed: event => event.accepted = true
                }
                Text {
                    objectName: "keyLink"
                    visible: page.keyURL !== ""
                    text: "Where to find your key"
                    font: QuorTheme.footnote
                    color: QuorTheme.runtime.accent
                    Accessible.role: Accessible.Link
                    Accessible.name: text
                    Accessible.onPressAction: Qt.openUrlExternally(page.keyURL)
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: Qt.openUrlExternally(page.keyURL)
                    }
                }
                Button {
                    id: saveButton
                    objectName: "saveButton"
                    Layout.fillWidth: true
                    implicitHeight: 36
                    enabled: page.canSave
                    text: page.isSaving ? "" : page.saveTitle
                    Accessible.name: page.saveTitle
                    onClicked: page.save()
                    // The prominent style: the accent filled, dimmed while it cannot save.
                    background: Rectangle {
                        radius: 8
                        color: QuorTheme.runtime.accent
                        opacity: saveButton.enabled ? (saveButton.down ? 0.8 : 1) : 0.45
                    }
                    contentItem: Text {
                        text: saveButton.text
                        font.family: QuorTheme.body.family
                        font.pixelSize: QuorTheme.body.pixelSize
                        font.weight: Font.DemiBold
                        color: QuorTheme.primaryActionForeground
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    BusyIndicator {
                        anchors.centerIn: parent
                        height: 20
                        width: 20
                        running: page.isSaving
                        visible: page.isSaving
                    }
                }
                RowLayout {
                    objectName: "statusLine"
                    Layout.fillWidth: true
                    visible: page.hasStatus
                    spacing: 6
                    QuorIcon {
                        Layout.alignment: Qt.AlignTop
                        implicitWidth: 14
                        implicitHeight: 14
                        name: page.statusIsError ? "exclamationmark.triangle" : "checkmark.circle"
                        color: page.statusIsError ? QuorTheme.danger : QuorTheme.ok
                    }
                    Text {
                        objectName: "statusText"
                        Layout.fillWidth: true
                        text: page.statusMessage
                        textFormat: Text.PlainText
                        font: QuorTheme.footnote
                        color: page.statusIsError ? QuorTheme.danger : QuorTheme.ok
                        wrapMode: Text.Wrap
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
            }
            QuorFooterText {
                Layout.fillWidth: true
                Layout.leftMargin: 14
                Layout.rightMargin: 14
                text: "Verification asks the provider for its model list. Your key is sent only in that direct request and is never logged by Quorspan."
            }

            FormSection {
                objectName: "deleteSection"
                Layout.topMargin: 12
                visible: page.isConnected
                Button {
                    objectName: "deleteButton"
                    text: "Delete API Key"
                    palette.buttonText: QuorTheme.danger
                    flat: true
                    onClicked: page.confirmClear = true
                    QuorFocusRing {}
                }
            }
            QuorFooterText {
                Layout.fillWidth: true
                Layout.leftMargin: 14
                Layout.rightMargin: 14
                visible: page.isConnected
                text: "The key is removed from the system keyring on this computer."
            }
        }
    }

    Dialog {
        id: confirmDialog
        objectName: "deleteDialog"
        // Centred in the window's overlay without being moved there (a parent taken from the
        // overlay is lost while the locked window holds the overlay out).
        anchors.centerIn: Overlay.overlay
        modal: true
        width: 380
        title: "Delete this API key?"
        visible: page.confirmClear
        onClosed: page.confirmClear = false
        contentItem: QuorFooterText {
            text: "The key is removed from the system keyring on this computer."
        }
        footer: DialogButtonBox {
            Button {
                objectName: "confirmDelete"
                text: "Delete Key"
                palette.buttonText: QuorTheme.danger
                DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole
                onClicked: {
                    page.deleteKey()
                    confirmDialog.close()
                }
            }
            Button {
                objectName: "cancelDelete"
                text: "Cancel"
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
                onClicked: confirmDialog.close()
            }
        }
    }
}
