pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorspan.Kit

// The square icon button of the window's toolbars: a symbol in the toolbar colour, a chip fill
// while hovered (stronger and slightly smaller while pressed). Callers give `text` as its
// accessible name.
AbstractButton {
    id: root

    property string iconName: ""
    readonly property var style: QuorKitRules.toolbarButtonStyle(root.pressed, root.hovered, QuorTheme.chipFill,
                                                                 QuorTheme.separator)

    implicitWidth: QuorKitRules.metrics.toolbarButtonSide
    implicitHeight: QuorKitRules.metrics.toolbarButtonSide
    hoverEnabled: true
    scale: root.style.scale
    Accessible.name: root.text

    Behavior on scale {
        NumberAnimation { duration: QuorKitRules.metrics.toolbarButtonAnimationMs; easing.type: Easing.OutQuad }
    }

    background: Rectangle {
        radius: QuorKitRules.metrics.toolbarButtonRadius
        color: root.style.fill
        border.width: QuorKitRules.metrics.toolbarButtonBorderWidth
        border.color: root.style.border
        Behavior on color {
            ColorAnimation { duration: QuorKitRules.metrics.toolbarButtonAnimationMs; easing.type: Easing.OutQuad }
        }
        Behavior on border.color {
            ColorAnimation { duration: QuorKitRules.metrics.toolbarButtonAnimationMs; easing.type: Easing.OutQuad }
        }
    }
    contentItem: Item {
        QuorIcon {
            anchors.centerIn: parent
            width: QuorKitRules.metrics.toolbarButtonIcon
            height: width
            name: root.iconName
            color: QuorTheme.toolbarForeground
        }
    }

    QuorFocusRing {}
}
