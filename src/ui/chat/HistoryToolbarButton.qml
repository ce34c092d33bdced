pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit
import Quorspan.Chat

// The chat header's button that opens and closes the history drawer: the sidebar symbol on an
// accent tint while open, the list symbol while closed. The header's click handler settles the
// drawer to the other state through the shared drawer motion.
HeaderIconButton {
    id: root

    property bool isOpen: false

    iconName: root.isOpen ? "sidebar.leading" : "line.3.horizontal"
    text: root.isOpen ? "Close sidebar" : "Open chats"
    Accessible.selectable: true
    Accessible.selected: root.isOpen

    // The open tint, under the hover and press fill.
    Rectangle {
        objectName: "openTint"
        z: -2
        anchors.fill: parent
        radius: QuorKitRules.metrics.toolbarButtonRadius
        color: QuorTheme.accent
        opacity: root.isOpen ? 0.12 : 0
    }
}
