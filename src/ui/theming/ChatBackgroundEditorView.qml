pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Theming

// "Chat Background": what lies behind the conversation, its colours, the photo, its placement and
// readability overlay, on the theme manager's draft. "Done" applies the draft; leaving otherwise
// applies a draft this page began and leaves the studio's open.
QuorListScreen {
    id: root

    signal finished()

    title: "Chat Background"

    ChatBackgroundEditorViewModel {
        id: editor
        dark: QuorTheme.dark
        backgroundImageUrl: QuorTheme.resolved.backgroundImageUrl
        onCloseRequested: {
            root.finished()
            root.StackView.view?.pop()
        }
    }
    readonly property alias model: editor
    // A failure held before the page came (a theme file that could not be read) is shown too.
    Component.onCompleted: {
        editor.open()
        Qt.callLater(root.showHeldError)
    }
    function showHeldError() {
        if (editor.alertText !== "" && !alert.opened)
            alert.open()
    }
    Component.onDestruction: editor.leave()

    // The page's own "Done" (it applies the draft) stands in the title bar; the window's "Done"
    // gives way to it while the page is shown.
    readonly property bool ownsDone: true
    QuorDoneButton {
        parent: root.header
        anchors.right: parent ? parent.right : undefined
        anchors.rightMargin: 12
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        objectName: "doneButton"
        onClicked: editor.done()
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
                title: "Preview"
                plain: true
                topInset: 12
                bottomInset: 12
                ThemeLivePreview {
                    Layout.fillWidth: true
                    theme: editor.previewTheme
                    dark: editor.dark
                }
            }

            ThemingSection {
                title: "Background"
                ColumnLayout {
                    objectName: "kindPicker"
                    Layout.fillWidth: true
                    spacing: 0
                    Accessible.role: Accessible.Grouping
                    Accessible.name: "Style"
                    ButtonGroup { id: kindGroup }
                    Repeater {
                        model: editor.kindKeys
                        delegate: QuorRadioButton {
                            id: kindButton
                            required property string modelData
                            required property int index
                            readonly property bool chosen: editor.kind === kindButton.modelData
                            objectName: "kindRow-" + kindButton.modelData
                            Layout.fillWidth: true
                            ButtonGroup.group: kindGroup
                            text: editor.kindNames[kindButton.index]
                            checked: kindButton.chosen
                            onClicked: {
                                editor.setKind(kindButton.modelData)
                                // A click sets `checked` by hand; the kind decides it again.
                                kindButton.checked = Qt.binding(() => kindButton.chosen)
                            }
                        }
                    }
                }
            }

            ThemingSection {
                title: "Solid Color"
                visible: editor.sections.includes("Solid Color")
                ThemeColorEditorRow { row: editor.solidRow }
            }

            ThemingSection {
                title: "Gradient"
                visible: editor.sections.includes("Gradient")
                ThemeColorEditorRow { row: editor.gradientStartRow }
                ThemeColorEditorRow { row: editor.gradientEndRow }
                Text {
                    Layout.fillWidth: true
                    text: "Gradients are static — no animated mesh backgrounds."
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: QuorTheme.caption
                    color: QuorTheme.secondaryStyle
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }

            ThemingSection {
                title: "Photo"
                footer: "Photos stay on this device in app storage. They are not uploaded, not synced via the sync folder, and not embedded in theme exports."
                visible: editor.sections.includes("Photo")
                ThemingActionRow {
                    objectName: "choosePhotoButton"
                    text: editor.photoButtonText
                    iconName: "photo.on.rectangle"
                    enabled: !editor.isImporting
                    onClicked: photoPicker.open()
                }
                ThemingActionRow {
                    objectName: "removePhotoButton"
                    visible: editor.hasPhoto
                    text: "Remove Photo"
                    destructive: true
                    onClicked: editor.removePhoto()
                }
                RowLayout {
                    visible: editor.isImporting
                    spacing: 8
                    BusyIndicator {
                        implicitWidth: 20
                        implicitHeight: 20
                        running: editor.isImporting
                    }
                    Text {
                        text: "Preparing image…"
                        textFormat: Text.PlainText
                        font: QuorTheme.body
                        color: QuorTheme.secondaryStyle
                    }
                }
            }

            ThemingSection {
                title: "Reposition"
                visible: editor.sections.includes("Reposition")
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    Layout.bottomMargin: 4
                    spacing: 12
                    ThemeLabeledSlider {
                        title: "Zoom"
                        valueText: editor.scaleText
                        from: 0.8
                        to: 2.4
                        value: editor.scale
                        onMoved: value => editor.setScale(value)
                    }
                    ThemeLabeledSlider {
                        title: "Horizontal"
                        valueText: editor.offsetXText
                        from: -1
                        to: 1
                        value: editor.offsetX
                        onMoved: value => editor.setOffsetX(value)
                    }
                    ThemeLabeledSlider {
                        title: "Vertical"
                        valueText: editor.offsetYText
                        from: -1
                        to: 1
                        value: editor.offsetY
                        onMoved: value => editor.setOffsetY(value)
                    }
                    ThemingActionRow {
                        objectName: "resetPositionButton"
                        text: "Reset Position"
                        onClicked: editor.resetPosition()
                    }
                }
            }

            ThemingSection {
                title: "Readability"
                footer: "Scrims keep message text readable over busy photos. Increase Contrast and Reduce Transparency still apply."
                visible: editor.sections.includes("Readability")
                RowLayout {
                    Layout.fillWidth: true
                    Text {
                        Layout.fillWidth: true
                        text: "Readability"
                        textFormat: Text.PlainText
                        font: QuorTheme.body
                        color: QuorTheme.primaryStyle
                    }
                    ComboBox {
                        objectName: "readabilityPicker"
                        Accessible.name: "Readability"
                        model: editor.readabilityNames
                        currentIndex: editor.readabilityIndex
                        onActivated: index => editor.setReadabilityIndex(index)
                    }
                }
            }

            ThemingSection {
                Rectangle {
                    objectName: "chatSurfaceSwatch"
                    Layout.fillWidth: true
                    implicitHeight: 36
                    radius: 12
                    color: editor.surfaceColor
                    Text {
                        anchors.centerIn: parent
                        text: "Chat surface"
                        textFormat: Text.PlainText
                        font: QuorTheme.caption
                        color: editor.surfaceTextColor
                    }
                }
            }
        }
    }

    FileDialog {
        id: photoPicker
        title: editor.photoButtonText
        fileMode: FileDialog.OpenFile
        nameFilters: editor.photoNameFilters
        options: FileDialog.DontUseNativeDialog
        onAccepted: editor.choosePhoto(photoPicker.selectedFile)
    }

    ThemingAlert {
        id: alert
        objectName: "backgroundAlert"
        title: "Background"
        message: editor.alertText
        onDismissed: editor.dismissAlert()
    }
    Connections {
        target: editor
        function onAlertTextChanged() {
            root.showHeldError()
        }
    }
}
