pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Shell

// The sidebar's bottom bar: the search button and the "New Chat" capsule over the bar glass.
Item {
    id: bar
    objectName: "historyBottomBar"

    required property HistorySidebarModel sidebarModel

    implicitHeight: row.implicitHeight + 10 + 10

    QuorGlassBarBackground {
        anchors.fill: parent
        tint: QuorTheme.drawerBackground
        separator: QuorTheme.separator
        tintOpacity: HistorySidebarStyle.bottomBarTintOpacity(QuorTheme.dark)
        reduceTransparency: QuorTheme.resolved.reduceTransparency
        separatorEdge: QuorGlassBarBackground.TopEdge
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 18
        anchors.rightMargin: 18
        anchors.topMargin: 10
        anchors.bottomMargin: 10
        spacing: 12

        AbstractButton {
            objectName: "historySearchButton"
            QuorFocusRing {}
            text: "Search conversations"
            implicitWidth: 36
            implicitHeight: 36
            enabled: bar.sidebarModel.controlsEnabled
            opacity: bar.sidebarModel.controlsOpacity
            Accessible.name: text
            background: Rectangle {
                radius: width / 2
                color: QuorTheme.chipFill
            }
            contentItem: Item {
                QuorIcon {
                    anchors.centerIn: parent
                    width: QuorKitRules.symbolSize(HistorySidebarStyle.font(QuorTheme.body, 15, Font.Medium))
                    height: width
                    name: "magnifyingglass"
                    color: QuorTheme.primaryStyle
                }
            }
            onClicked: bar.sidebarModel.beginSearch()
        }
        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 8
        }
        AbstractButton {
            id: newChat
            objectName: "historyNewChatButton"
            QuorFocusRing {}
            text: "New Chat"
            implicitHeight: 38
            implicitWidth: newChatRow.implicitWidth + 2 * 15
            enabled: bar.sidebarModel.controlsEnabled
            opacity: bar.sidebarModel.controlsOpacity
            Accessible.name: text
            background: Rectangle {
                radius: height / 2
                color: QuorTheme.primaryActionFill
                opacity: newChat.pressed ? 0.85 : 1
            }
            contentItem: Item {
                RowLayout {
                    id: newChatRow
                    anchors.centerIn: parent
                    spacing: 8
                    QuorIcon {
                        Layout.preferredWidth: QuorKitRules.symbolSize(HistorySidebarStyle.font(QuorTheme.body, 15, Font.DemiBold))
                        Layout.preferredHeight: Layout.preferredWidth
                        name: "square.and.pencil"
                        color: QuorTheme.primaryActionForeground
                    }
                    Text {
                        text: "New Chat"
                        textFormat: Text.PlainText
                        font: QuorKitRules.styledFont(QuorTheme.subheadline, Font.DemiBold)
                        color: QuorTheme.primaryActionForeground
                    }
                }
            }
            onClicked: bar.sidebarModel.newChat()
        }
    }
}
