// Not "ComponentBehavior: Bound": the Appearance page is a component of this file built by the
// window's stack.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Settings
import Quorspan.Theming

// "General": the appearance mode, the applied theme's name, the way to the Appearance page, and
// how the app treats credentials.
SettingsFormSurface {
    id: root
    objectName: "generalSettingsDetail"

    title: "General"

    AppearanceSettingsModel {
        id: appearance
    }

    SettingsFormSection {
        title: "Appearance"
        footer: "System follows this computer\u2019s appearance. Custom colors provide separate light and dark palettes."

        RowLayout {
            Layout.fillWidth: true
            Layout.minimumHeight: 42
            spacing: 12
            Text {
                text: "Appearance"
                textFormat: Text.PlainText
                font: QuorTheme.body
                color: QuorTheme.primaryStyle
                Accessible.ignored: true
            }
            Item { Layout.fillWidth: true }
            ThemingSegmentedControl {
                objectName: "appearancePicker"
                Layout.preferredWidth: 240
                title: "Appearance"
                segments: appearance.modeLabels
                currentIndex: appearance.modeIndex
                onChosen: index => appearance.modeIndex = index
            }
        }
        SettingsValueRow {
            objectName: "themeRow"
            title: "Theme"
            value: appearance.themeName
        }
        SettingsNavigationRow {
            objectName: "customizeAppearanceRow"
            Layout.fillWidth: true
            title: "Customize appearance"
            subtitle: "Theme Studio, chat background, and semantic colors."
            systemImage: "paintbrush"
            onClicked: root.StackView.view.push(appearancePage, { scrollToAccent: false })
        }
    }

    SettingsFormSection {
        title: "App behavior"

        SettingsCallout {
            Layout.topMargin: 8
            Layout.bottomMargin: 8
            text: "Quorspan keeps provider credentials in the system keyring, routes requests directly to the selected provider, and does not require a Quorspan account."
        }
    }

    Component {
        id: appearancePage
        AppearanceSettingsView {}
    }
}
