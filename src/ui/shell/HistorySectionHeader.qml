pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Shell

// "Pinned", "Recents" or "Archived" with its optional symbol, in the sidebar's own small
// tracked type, letter case as given.
Item {
    id: header

    required property string title
    required property string symbol

    implicitHeight: row.implicitHeight + 16
    Accessible.role: Accessible.Heading
    Accessible.name: header.title

    RowLayout {
        id: row
        anchors.left: parent.left
        anchors.leftMargin: 12 + 10
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 4
        spacing: 6
        readonly property font headerFont: HistorySidebarStyle.font(QuorTheme.body, 10.5, Font.DemiBold, 0.7)

        QuorIcon {
            visible: header.symbol !== ""
            Layout.preferredWidth: QuorKitRules.symbolSize(row.headerFont)
            Layout.preferredHeight: Layout.preferredWidth
            name: header.symbol
            color: QuorTheme.secondaryStyle
        }
        Text {
            text: header.title
            textFormat: Text.PlainText
            font: row.headerFont
            color: QuorTheme.secondaryStyle
        }
    }
}
