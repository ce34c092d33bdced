pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Models
import Quorspan.Settings

// "Usage": the estimated cost of this session and of all tracked usage, the session spend cap,
// each provider's counted tokens and estimate, and resetting the counters behind a question.
SettingsFormSurface {
    id: root
    objectName: "usageCostsView"

    property AgentEngine engine: null
    readonly property alias model: usage

    title: "Usage"

    UsageCostsModel {
        id: usage
        engine: root.engine
    }

    // Nothing to show yet: said on the page itself, outside the section's card.
    ColumnLayout {
        objectName: "usageEmptyView"
        Layout.fillWidth: true
        Layout.topMargin: 12
        Layout.bottomMargin: 12
        visible: usage.showsEmptyState
        spacing: 6

        QuorIcon {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            name: "chart.bar"
            color: QuorTheme.secondaryStyle
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "No usage recorded yet"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QuorKitRules.styledFont(QuorTheme.title3, Font.Bold)
            color: QuorTheme.primaryStyle
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "After you send messages, Quorspan shows estimated spend from provider usage metadata."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QuorTheme.callout
            color: QuorTheme.secondaryStyle
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    SettingsFormSection {
        footer: "All dollar amounts are estimates from published rates and reported tokens."

        SettingsValueRow {
            objectName: "sessionCostRow"
            visible: !usage.showsEmptyState
            title: "This chat (session)"
            value: usage.sessionCostLabel
            valueFont: QuorKitRules.figures(QuorTheme.body)
        }
        SettingsValueRow {
            objectName: "trackedTotalRow"
            visible: !usage.showsEmptyState
            title: "Estimated total (tracked)"
            value: usage.estimatedTotalLabel
            valueFont: QuorKitRules.figures(QuorTheme.body)
        }
        SpendCapStepper {
            objectName: "sessionCapStepper"
            model: usage
        }
    }

    SettingsFormSection {
        title: "By Provider"

        Text {
            objectName: "noProviderUsage"
            Layout.fillWidth: true
            Layout.topMargin: 10
            Layout.bottomMargin: 10
            visible: !usage.hasUsage
            text: "No usage recorded yet."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QuorTheme.body
            color: QuorTheme.secondaryStyle
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Repeater {
            model: usage.providers
            delegate: UsageProviderRow {}
        }
    }

    SettingsFormSection {
        QuorButton {
            objectName: "resetUsageButton"
            Layout.fillWidth: true
            flat: true
            kind: QuorButton.Destructive
            text: "Reset Usage Stats"
            enabled: usage.resetEnabled
            onClicked: usage.requestReset()
        }
    }

    ConfirmationDialog {
        id: resetDialog
        objectName: "resetUsageDialog"
        title: "Reset usage statistics?"
        confirmText: "Reset"
        shown: usage.confirmReset
        onAnswered: confirmed => usage.answerReset(confirmed)

        Text {
            objectName: "resetUsageMessage"
            width: resetDialog.availableWidth
            text: "This clears token counts and estimated costs."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QuorTheme.body
            color: QuorTheme.primaryStyle
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
