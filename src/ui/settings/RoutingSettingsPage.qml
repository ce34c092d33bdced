// Not "ComponentBehavior: Bound": the pages it pushes are components of this file built by the
// window's stack.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Models
import Quorspan.Settings

// "Models & Routing": the default model, the Vidod Urara switch and whether it can run, and,
// while it is on, the routing profile and the ways to the allowed providers and to what Vidod
// Urara learned. The model picker is the window's: the page only asks for it.
SettingsFormSurface {
    id: root
    objectName: "routingSettingsPage"

    property AgentEngine engine: null
    readonly property alias model: routing
    signal showModelPicker

    title: "Models & Routing"

    RoutingSettingsModel {
        id: routing
        engine: root.engine
    }

    SettingsFormSection {
        title: "Models & Routing"

        SettingsNavigationRow {
            objectName: "modelRow"
            Layout.fillWidth: true
            title: "Model"
            subtitle: "Choose the default model when Vidod Urara is off."
            value: routing.modelValue
            systemImage: "cpu"
            onClicked: root.showModelPicker()
        }
        RoutingSwitchRow {
            objectName: "smartRoutingSwitchRow"
            Layout.fillWidth: true
            checked: routing.smartRoutingEnabled
            onToggled: on => routing.smartRoutingEnabled = on
        }
        RowLayout {
            objectName: "statusRow"
            Layout.fillWidth: true
            Layout.minimumHeight: 40
            spacing: 12
            Accessible.role: Accessible.StaticText
            Accessible.name: "Status, " + routing.status

            Text {
                Layout.fillWidth: true
                text: "Status"
                textFormat: Text.PlainText
                font: QuorTheme.body
                color: QuorTheme.primaryStyle
                Accessible.ignored: true
            }
            Text {
                objectName: "statusValue"
                text: routing.status
                textFormat: Text.PlainText
                font: QuorTheme.body
                color: routing.statusReady ? QuorTheme.ok : QuorTheme.secondaryStyle
                Accessible.ignored: true
            }
        }
    }

    // The profile cards are cards of their own, so this section has no card around them.
    ColumnLayout {
        objectName: "routingProfileSection"
        Layout.fillWidth: true
        Layout.bottomMargin: 14
        visible: routing.smartRoutingEnabled
        spacing: 6

        QuorSectionHeader {
            Layout.fillWidth: true
            Layout.leftMargin: 12
            title: "Routing Profile"
        }
        RoutingProfilePicker {
            objectName: "routingProfilePicker"
            Layout.fillWidth: true
            selection: routing.strategy
            showsDetail: true
            onPicked: strategy => routing.pickStrategy(strategy)
        }
        QuorFooterText {
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            text: "Profiles guide Vidod Urara. Every automatic choice stays explainable and overridable."
        }
    }

    SettingsFormSection {
        objectName: "routingLinksSection"
        visible: routing.smartRoutingEnabled

        SettingsNavigationRow {
            objectName: "allowedProvidersRow"
            Layout.fillWidth: true
            title: "Allowed Providers"
            subtitle: routing.allowedProvidersSubtitle
            systemImage: "checklist"
            onClicked: root.StackView.view.push(allowedProvidersPage)
        }
        SettingsNavigationRow {
            objectName: "learnedPreferencesRow"
            Layout.fillWidth: true
            title: "Learned Preferences"
            subtitle: "Review and reverse local routing preferences."
            systemImage: "brain.head.profile"
            onClicked: root.StackView.view.push(learnedPreferencesPage)
        }
    }

    Component {
        id: allowedProvidersPage
        AllowedProvidersView {
            engine: root.engine
        }
    }
    Component {
        id: learnedPreferencesPage
        LearnedPreferencesView {}
    }
}
