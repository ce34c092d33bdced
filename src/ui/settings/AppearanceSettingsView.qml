// Not "ComponentBehavior: Bound": the theme editors are components of this file built by the
// window's stack.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Settings
import Quorspan.Theming

// "Appearance": the appearance mode as rows, the way to the two theme editors, and the reset of
// the whole appearance behind a confirmation. Everything shown belongs to the theme manager.
QuorFormScreen {
    id: root
    objectName: "appearanceSettingsView"

    // Open the theme studio each time the page comes on screen.
    property alias scrollToAccent: appearance.scrollToAccent
    readonly property alias model: appearance

    title: "Appearance"

    AppearanceSettingsModel {
        id: appearance
        onPushThemeStudio: root.StackView.view?.push(themeStudio)
    }
    StackView.onActivated: {
        appearance.appeared()
        // A theme that could not be read at start-up left the default in its place: say so here,
        // where the theme is chosen.
        if (appearance.themeError !== "")
            themeErrorAlert.open()
    }

    Flickable {
        id: scroller
        // The control Tab reaches is scrolled into view.
        FocusReveal.enabled: true
        anchors.fill: parent
        contentHeight: column.implicitHeight + 2 * column.y
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: 20
            y: 20
            width: Math.min(scroller.width - 2 * x, 720)
            spacing: 6

            SettingsFormSection {
                title: "App Appearance"
                footer: "System follows Light or Dark from the desktop settings. Theme Studio colors still provide separate light and dark palettes."

                Repeater {
                    model: appearance.modeLabels
                    delegate: QuorRadioButton {
                        id: choice
                        required property string modelData
                        required property int index
                        readonly property bool chosen: appearance.modeIndex === choice.index
                        objectName: "modeRow-" + choice.modelData
                        Layout.fillWidth: true
                        text: choice.modelData
                        checked: choice.chosen
                        onClicked: {
                            appearance.modeIndex = choice.index
                            // A click sets `checked` by hand; the mode decides it again.
                            choice.checked = Qt.binding(() => choice.chosen)
                        }
                    }
                }
            }

            SettingsFormSection {
                title: "Customize"
                footer: "Edit semantic roles like Chat Background and User Message. Brand zidoda artwork is never recolored."

                QuorNavigationRow {
                    objectName: "themeStudioRow"
                    Layout.fillWidth: true
                    title: "Theme Studio"
                    value: appearance.themeName
                    onClicked: root.StackView.view.push(themeStudio)
                }
                QuorNavigationRow {
                    objectName: "chatBackgroundRow"
                    Layout.fillWidth: true
                    title: "Chat Background"
                    value: appearance.backgroundLabel
                    onClicked: root.StackView.view.push(chatBackgroundEditor)
                }
            }

            SettingsFormSection {
                footer: "Restores Quorspan colors, System appearance, and clears a custom chat photo."

                Button {
                    objectName: "resetAppearanceButton"
                    Layout.fillWidth: true
                    Layout.topMargin: 2
                    Layout.bottomMargin: 2
                    flat: true
                    text: "Reset Appearance"
                    Accessible.name: text
                    contentItem: Text {
                        text: parent.text
                        textFormat: Text.PlainText
                        font: QuorTheme.body
                        color: QuorTheme.danger
                        horizontalAlignment: Text.AlignLeft
                        verticalAlignment: Text.AlignVCenter
                    }
                    onClicked: appearance.requestReset()
                    QuorFocusRing {}
                }
            }
        }
    }

    ConfirmationDialog {
        id: resetConfirm
        objectName: "resetAppearanceDialog"
        title: "Reset Appearance?"
        confirmText: "Reset Appearance"
        shown: appearance.showResetConfirm
        onAnswered: confirmed => confirmed ? appearance.confirmReset() : appearance.cancelReset()

        Text {
            objectName: "resetAppearanceMessage"
            width: resetConfirm.availableWidth
            text: "This restores the Quorspan preset, System appearance, and removes a custom chat background image from this device."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QuorTheme.callout
            color: QuorTheme.secondaryText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    ThemingAlert {
        id: themeErrorAlert
        objectName: "themeErrorAlert"
        title: "Theme"
        message: appearance.themeError
        onDismissed: appearance.dismissThemeError()
    }

    Component {
        id: themeStudio
        ThemeStudioView {}
    }
    Component {
        id: chatBackgroundEditor
        ChatBackgroundEditorView {}
    }
}
