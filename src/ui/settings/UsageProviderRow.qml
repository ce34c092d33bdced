pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quorspan.Kit

// One provider's usage: its name, its host, the prompt ("In") and completion ("Out") tokens at
// either end of a line, and the estimate. Read as one element.
ColumnLayout {
    id: root

    required property string providerID
    required property string name
    required property string host
    required property string promptText
    required property string completionText
    required property string estimateText
    required property string accessibleLabel

    Layout.fillWidth: true
    Layout.topMargin: 2 + 6
    Layout.bottomMargin: 2 + 6
    spacing: 4
    Accessible.role: Accessible.StaticText
    Accessible.name: root.accessibleLabel

    Text {
        Layout.fillWidth: true
        text: root.name
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: QuorTheme.body
        color: QuorTheme.primaryStyle
        Accessible.ignored: true
    }
    Text {
        Layout.fillWidth: true
        text: root.host
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: QuorTheme.caption
        color: QuorTheme.secondaryStyle
        Accessible.ignored: true
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        Text {
            objectName: "promptTokens"
            text: root.promptText
            textFormat: Text.PlainText
            font: QuorKitRules.figures(QuorTheme.caption)
            color: QuorTheme.secondaryStyle
            Accessible.ignored: true
        }
        Item { Layout.fillWidth: true }
        Text {
            objectName: "completionTokens"
            text: root.completionText
            textFormat: Text.PlainText
            font: QuorKitRules.figures(QuorTheme.caption)
            color: QuorTheme.secondaryStyle
            Accessible.ignored: true
        }
    }
    Text {
        objectName: "providerEstimate"
        Layout.fillWidth: true
        text: root.estimateText
        textFormat: Text.PlainText
        font: QuorKitRules.figures(QuorTheme.subheadline)
        color: QuorTheme.primaryStyle
        Accessible.ignored: true
    }
}
