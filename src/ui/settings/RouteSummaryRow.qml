pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Models
import Quorspan.Settings

// The chosen route at the top of the explanation: the provider's card logo beside the provider,
// the model, the mode chip and the summary (never cut short). One element for a screen reader.
RowLayout {
    id: row

    required property RouteExplanationModel explanation

    Layout.fillWidth: true
    Layout.topMargin: 4 + 8
    Layout.bottomMargin: 4 + 8
    spacing: 12
    Accessible.role: Accessible.StaticText
    Accessible.name: row.explanation.summaryAccessibilityLabel

    ProviderLogoView {
        Layout.alignment: Qt.AlignTop
        providerID: row.explanation.providerID
        size: "large"
        presentation: "providerCard"
        logoState: "selected"
        accessibilityHidden: true
    }
    ColumnLayout {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        spacing: 6
        Text {
            Layout.fillWidth: true
            text: row.explanation.providerName
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QuorKitRules.styledFont(QuorTheme.subheadline, Font.DemiBold)
            color: QuorTheme.secondaryStyle
            Accessible.ignored: true
        }
        Text {
            objectName: "summaryModel"
            Layout.fillWidth: true
            text: row.explanation.modelName
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QuorKitRules.styledFont(QuorTheme.title3, Font.DemiBold)
            color: QuorTheme.primaryStyle
            Accessible.ignored: true
        }
        Text {
            Layout.fillWidth: true
            text: row.explanation.modeChip
            textFormat: Text.PlainText
            font: QuorKitRules.styledFont(QuorTheme.subheadline, Font.DemiBold)
            color: QuorTheme.runtime.accent
            Accessible.ignored: true
        }
        Text {
            objectName: "summaryText"
            Layout.fillWidth: true
            text: row.explanation.summary
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QuorTheme.subheadline
            color: QuorTheme.secondaryStyle
            Accessible.ignored: true
        }
    }
}
