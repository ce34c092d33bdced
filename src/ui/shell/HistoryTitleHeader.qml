pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Shell

// The sidebar's title band: "Quorspan" and the settings button over the titlebar glass. The
// window's controls sit in its leading inset.
Item {
    id: header
    objectName: "historyTitleHeader"

    required property HistorySidebarModel sidebarModel

    implicitHeight: row.implicitHeight + 8 + 10

    QuorTitlebarGlassBackground {
        anchors.fill: parent
        tint: QuorTheme.drawerBackground
        separator: QuorTheme.separator
        tintOpacity: HistorySidebarStyle.titleHeaderTintOpacity(QuorTheme.dark)
        reduceTransparency: QuorTheme.resolved.reduceTransparency
        separatorEdge: QuorGlassBarBackground.BottomEdge
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 76
        anchors.rightMargin: 12
        anchors.topMargin: 8
        anchors.bottomMargin: 10
        spacing: 12

        Text {
            objectName: "historyTitleText"
            text: "Quorspan"
            textFormat: Text.PlainText
            font: HistorySidebarStyle.font(QuorTheme.body, 17, Font.DemiBold)
            color: QuorTheme.primaryStyle
            elide: Text.ElideRight
            maximumLineCount: 1
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 8
        }
        QuorToolbarIconButton {
            objectName: "historySettingsButton"
            text: "Settings"
            iconName: "gearshape"
            enabled: header.sidebarModel.controlsEnabled
            opacity: header.sidebarModel.controlsOpacity
            onClicked: header.sidebarModel.showSettings()
        }
    }
}
