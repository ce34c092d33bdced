pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Theming

// "Theme Studio": presets, every role of the light or dark palette, a live preview and theme
// files, all on the theme manager's draft. Left through "Cancel" or "Apply" only.
QuorListScreen {
    id: root

    // The page has no back button; a stack that draws one reads this.
    readonly property bool hidesBackButton: true
    // Emitted when the page is done; a stack it was pushed on is popped as well.
    signal finished()

    title: "Theme Studio"

    ThemeStudioViewModel {
        id: studio
        backgroundImageUrl: QuorTheme.resolved.backgroundImageUrl
        onCloseRequested: {
            root.finished()
            root.StackView.view?.pop()
        }
    }
    Component.onCompleted: studio.open()

    Row {
        parent: root.header
        anchors.right: parent ? parent.right : undefined
        anchors.rightMargin: 12
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        spacing: 4
        ThemingToolbarButton {
            objectName: "cancelButton"
            text: "Cancel"
            onClicked: studio.cancel()
        }
        ThemingToolbarButton {
            objectName: "applyButton"
            text: "Apply"
            confirming: true
            onClicked: studio.apply()
        }
    }

    Flickable {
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
            y: 20
            width: parent.width - 40
            spacing: 18

            ThemingSection {
                title: "Live Preview"
                plain: true
                topInset: 12
                bottomInset: 12
                ThemeLivePreview {
                    Layout.fillWidth: true
                    theme: studio.previewTheme
                    dark: studio.editDarkSide
                }
                ThemingSegmentedControl {
                    objectName: "previewSchemePicker"
                    Layout.fillWidth: true
                    title: "Preview"
                    segments: ["Light", "Dark"]
                    currentIndex: studio.editDarkSide ? 1 : 0
                    onChosen: index => studio.editDarkSide = index === 1
                }
            }

            ThemingSection {
                title: "Presets"
                footer: "Brand zidoda art stays yellow — themes only tint interactive chrome."
                Repeater {
                    model: studio.presets
                    delegate: AbstractButton {
                        id: presetButton
                        required property var modelData
                        Layout.fillWidth: true
                        implicitHeight: 32
                        text: presetButton.modelData.name
                        Accessible.role: Accessible.Button
                        Accessible.name: presetButton.text
                        QuorFocusRing {}
                        onClicked: studio.selectPreset(presetButton.modelData.id)
                        contentItem: PresetLabel {
                            name: presetButton.text
                            checked: studio.presetID === presetButton.modelData.id
                            textColor: QuorTheme.primaryStyle
                        }
                    }
                }
                PresetLabel {
                    objectName: "customPresetRow"
                    Layout.fillWidth: true
                    implicitHeight: 32
                    name: "Custom"
                    checked: studio.presetID === "custom"
                    textColor: QuorTheme.secondaryStyle
                }
            }

            Repeater {
                model: studio.rows
                delegate: ColumnLayout {
                    id: roleRow
                    required property string sectionTitle
                    required property bool startsSection
                    required property ThemeColorEditorRowModel editor
                    Layout.fillWidth: true
                    Layout.topMargin: roleRow.startsSection ? 0 : -16
                    spacing: 6
                    QuorSectionHeader {
                        Layout.fillWidth: true
                        Layout.leftMargin: 16
                        visible: roleRow.startsSection
                        title: roleRow.sectionTitle
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: colourRow.implicitHeight + 12
                        radius: 10
                        color: rowFill.color
                        ThemeColorEditorRow {
                            id: colourRow
                            x: 16
                            y: 6
                            width: parent.width - 32
                            row: roleRow.editor
                        }
                    }
                }
            }

            ThemingSection {
                title: "Share"
                footer: "Exports exclude background photos. Re-add images after import."
                ThemingActionRow {
                    objectName: "exportButton"
                    text: "Export Theme JSON"
                    onClicked: {
                        exporter.currentFolder = studio.exportFolder
                        exporter.selectedFile = studio.defaultExportFile
                        exporter.open()
                    }
                }
                ThemingActionRow {
                    objectName: "importButton"
                    text: "Import Theme JSON"
                    onClicked: importer.open()
                }
            }
        }
    }

    QuorLayeredColor {
        id: rowFill
        role: ThemeRole.ChipFill
        base: ThemeRole.ChatBackground
    }

    component PresetLabel: RowLayout {
        property string name
        property bool checked
        property color textColor
        spacing: 8
        Text {
            Layout.fillWidth: true
            text: parent.name
            textFormat: Text.PlainText
            font: QuorTheme.body
            color: parent.textColor
        }
        QuorIcon {
            objectName: "presetCheckmark"
            visible: parent.checked
            implicitWidth: 16
            implicitHeight: 16
            name: "checkmark"
            color: studio.checkmarkColor
        }
    }

    Dialog {
        id: discardDialog
        objectName: "discardDialog"
        // Centred in the window's overlay without being moved there (a parent taken from the
        // overlay is lost while the locked window holds the overlay out).
        anchors.centerIn: Overlay.overlay
        modal: true
        title: "Discard theme changes?"
        visible: studio.showDiscardConfirm
        onClosed: studio.keepEditing()
        footer: DialogButtonBox {
            Button {
                objectName: "discardChangesButton"
                text: "Discard Changes"
                palette.buttonText: QuorTheme.danger
                DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole
                onClicked: studio.discardChanges()
            }
            Button {
                objectName: "keepEditingButton"
                text: "Keep Editing"
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
                onClicked: discardDialog.close()
            }
        }
    }

    ThemingAlert {
        id: importAlert
        objectName: "importAlert"
        title: studio.errorTitle
        message: studio.importError
        onDismissed: studio.clearImportError()
    }
    Connections {
        target: studio
        function onImportErrorChanged() {
            if (studio.importError !== "")
                importAlert.open()
        }
    }

    FileDialog {
        id: exporter
        title: "Export Theme JSON"
        fileMode: FileDialog.SaveFile
        // The non-native dialog says "Open" unless told.
        acceptLabel: "Save"
        nameFilters: ["JSON (*.json)"]
        defaultSuffix: "json"
        options: FileDialog.DontUseNativeDialog
        onAccepted: studio.exportTheme(exporter.selectedFile)
    }
    FileDialog {
        id: importer
        title: "Import Theme JSON"
        fileMode: FileDialog.OpenFile
        nameFilters: ["JSON (*.json)"]
        options: FileDialog.DontUseNativeDialog
        onAccepted: studio.importTheme(importer.selectedFile)
    }
}
