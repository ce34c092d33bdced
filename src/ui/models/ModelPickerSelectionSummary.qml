pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Models

// What the next request will use, at a glance: the Vidod Urara profile and its readiness, or the
// chosen model, its provider and that provider's key state. Read as one sentence.
RowLayout {
    id: root

    property AgentEngine engine
    readonly property alias summary: summary

    spacing: 12
    Accessible.role: Accessible.StaticText
    Accessible.name: summary.accessibleName

    SelectionSummaryModel {
        id: summary
        engine: root.engine
    }

    Item {
        Layout.preferredWidth: 40
        Layout.preferredHeight: 40
        Accessible.ignored: true
        QuorIcon {
            objectName: "summaryRoutingMark"
            anchors.centerIn: parent
            visible: summary.smartRouting
            width: QuorKitRules.symbolSize(QuorTheme.title3)
            height: width
            name: "arrow.triangle.branch"
            color: QuorTheme.runtime.accent
        }
        ProviderLogoView {
            objectName: "summaryLogo"
            anchors.centerIn: parent
            visible: !summary.smartRouting
            providerID: summary.providerID
            size: "medium"
            presentation: "contained"
            logoState: "normal"
            accessibilityHidden: true
        }
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        Text {
            objectName: "summaryTitle"
            Layout.fillWidth: true
            text: summary.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font: QuorTheme.headline
            color: QuorTheme.primaryStyle
            Accessible.ignored: true
        }
        Text {
            objectName: "summarySecondary"
            Layout.fillWidth: true
            text: summary.secondaryLine
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: QuorTheme.subheadline
            color: QuorTheme.secondaryStyle
            Accessible.ignored: true
        }
        Text {
            objectName: "summaryConnection"
            Layout.fillWidth: true
            text: summary.connectionLabel
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QuorTheme.caption
            color: summary.connectionOk ? QuorTheme.ok : QuorTheme.secondaryStyle
            Accessible.ignored: true
        }
    }
}
