pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Shell

// What the list says when there is nothing to list: no conversations yet, or no matches.
Item {
    id: row
    objectName: "historyPlaceholder"

    required property string symbol
    required property string title
    required property string detail
    required property string accessibilityLabel

    implicitHeight: column.implicitHeight + 2 * 2 + 2 * 10
    Accessible.role: Accessible.StaticText
    Accessible.name: row.accessibilityLabel

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.leftMargin: 12 + 4
        anchors.rightMargin: 12 + 4
        anchors.topMargin: 2 + 10
        anchors.bottomMargin: 2 + 10
        spacing: 4

        QuorIcon {
            objectName: "historyPlaceholderSymbol"
            Layout.preferredWidth: QuorKitRules.symbolSize(HistorySidebarStyle.font(QuorTheme.body, 15, Font.Medium))
            Layout.preferredHeight: Layout.preferredWidth
            name: row.symbol
            color: QuorTheme.secondaryLabel
        }
        Text {
            Layout.fillWidth: true
            text: row.title
            textFormat: Text.PlainText
            font: HistorySidebarStyle.font(QuorTheme.body, 13, Font.Medium)
            color: QuorTheme.drawerForeground
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "historyPlaceholderDetail"
            Layout.fillWidth: true
            visible: row.detail !== ""
            text: row.detail
            textFormat: Text.PlainText
            font: HistorySidebarStyle.font(QuorTheme.body, 12, Font.Normal)
            color: QuorTheme.secondaryLabel
            wrapMode: Text.Wrap
        }
    }
}
