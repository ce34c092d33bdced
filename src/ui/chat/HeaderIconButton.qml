pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorspan.Kit
import Quorspan.Chat

// A header button: a 14-point symbol in a 32 × 32 toolbar button; `text` is its accessible
// name and `help` its tooltip.
QuorToolbarIconButton {
    id: root

    property string help: ""
    property real symbolSize: 14

    ToolTip.visible: root.hovered && root.help !== ""
    ToolTip.text: root.help
    ToolTip.delay: 600

    contentItem: Item {
        QuorIcon {
            anchors.centerIn: parent
            width: root.symbolSize
            height: root.symbolSize
            name: root.iconName
            color: QuorTheme.toolbarForeground
        }
    }
}
