pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Shell

// "New conversation" at the top of the list: starts a new chat and closes the drawer. Not
// dimmed of its own, but deaf until the drawer is open far enough.
Item {
    id: row

    required property HistorySidebarModel sidebarModel
    required property string title

    implicitHeight: button.implicitHeight + 2 * 2

    AbstractButton {
        id: button
        objectName: "historyNewConversationRow"
        QuorFocusRing {}
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 2
        anchors.bottomMargin: 2
        text: row.title
        hoverEnabled: true
        enabled: row.sidebarModel.controlsEnabled
        padding: 12
        Accessible.name: text
        background: Rectangle {
            radius: 14
            color: button.hovered ? HistorySidebarStyle.rowFill(false, true, QuorTheme.dark, QuorTheme.drawerAccent, QuorTheme.accent) : "transparent"
        }
        contentItem: RowLayout {
            spacing: 12
            Item {
                Layout.preferredWidth: 22
                Layout.preferredHeight: icon.height
                QuorIcon {
                    id: icon
                    anchors.centerIn: parent
                    width: QuorKitRules.symbolSize(HistorySidebarStyle.font(QuorTheme.body, 16, Font.DemiBold))
                    height: width
                    name: "square.and.pencil"
                    color: QuorTheme.drawerAccent
                }
            }
            Text {
                Layout.fillWidth: true
                text: row.title
                textFormat: Text.PlainText
                font: QuorKitRules.styledFont(QuorTheme.body, Font.Medium)
                color: QuorTheme.primaryStyle
                elide: Text.ElideRight
            }
        }
        onClicked: row.sidebarModel.newChat()
    }
}
