pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Models

// One route routing weighed: logo, model, provider, destination, why it was ruled out (when it
// was), and its status in the colour of its standing.
RowLayout {
    id: row

    required property string providerID
    required property string modelName
    required property string providerName
    required property string destination
    required property string exclusionReason
    required property string status
    required property string statusTone
    required property string accessibilityLabel

    Layout.fillWidth: true
    Layout.topMargin: 4
    Layout.bottomMargin: 4
    spacing: 10
    Accessible.role: Accessible.StaticText
    Accessible.name: row.accessibilityLabel

    ProviderLogoView {
        Layout.alignment: Qt.AlignTop
        providerID: row.providerID
        size: "compact"
        presentation: "plain"
        logoState: "normal"
        accessibilityHidden: true
    }
    ColumnLayout {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        spacing: 2
        Text {
            Layout.fillWidth: true
            text: row.modelName
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QuorTheme.body
            color: QuorTheme.primaryStyle
            Accessible.ignored: true
        }
        Text {
            Layout.fillWidth: true
            text: row.providerName
            textFormat: Text.PlainText
            font: QuorKitRules.styledFont(QuorTheme.caption2, Font.Medium)
            color: QuorTheme.secondaryStyle
            Accessible.ignored: true
        }
        Text {
            Layout.fillWidth: true
            text: row.destination
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font: QuorTheme.caption2
            color: QuorTheme.tertiaryStyle
            Accessible.ignored: true
        }
        Text {
            Layout.fillWidth: true
            visible: row.exclusionReason !== ""
            text: row.exclusionReason
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QuorTheme.caption2
            color: QuorTheme.secondaryStyle
            Accessible.ignored: true
        }
    }
    Text {
        objectName: "candidateStatus"
        Layout.alignment: Qt.AlignTop
        text: row.status
        textFormat: Text.PlainText
        font: QuorKitRules.styledFont(QuorTheme.caption, Font.DemiBold)
        color: row.statusTone === "ok" ? QuorTheme.ok
             : row.statusTone === "accent" ? QuorTheme.runtime.accent : QuorTheme.secondaryStyle
        Accessible.ignored: true
    }
}
