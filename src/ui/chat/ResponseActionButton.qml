pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorspan.Kit
import Quorspan.Chat

// One control of a reply's action bar: a 17-point symbol in a 38 × 36 target. Pressed, it
// shrinks to 0.94 on a chip-fill capsule (a spring even under Reduce Motion); no hover state.
// Its colour is the tint when one is given, else the active or inactive action colour.
AbstractButton {
    id: root

    property string iconName: ""
    property bool active: false
    property bool tinted: false
    property color tint: QuorTheme.accent
    property string accessibleValue: ""
    property string tooltip: ""
    property Item revealHost: null
    signal secondaryClicked

    implicitWidth: 38
    implicitHeight: 36
    padding: 0
    // Reached by Tab; a click leaves the keys where they are (in the composer), as a desktop
    // button does, so pressing an action does not fold the composer's card and move this bar.
    focusPolicy: Qt.TabFocus
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: root.text
    Accessible.description: root.accessibleValue
    // False while the bar's menu is open: the tip would lie over the menu's items.
    property bool showsTooltip: true
    ToolTip.visible: root.hovered && root.tooltip !== "" && root.showsTooltip
    ToolTip.delay: 600
    ToolTip.text: root.tooltip

    readonly property color iconColor: root.tinted ? root.tint
                                     : root.active ? QuorTheme.responseActionForegroundActive : QuorTheme.responseActionForeground
    property real pressAmount: root.down ? 1 : 0
    Behavior on pressAmount {
        NumberAnimation { duration: QuorMotion.spring(0.22, 0.82).duration; easing: QuorMotion.spring(0.22, 0.82).easing }
    }

    background: Rectangle {
        objectName: "pressCapsule"
        radius: height / 2
        color: QuorTheme.runtime.chipFill
        opacity: root.pressAmount
    }
    contentItem: Item {
        QuorIcon {
            objectName: "actionIcon"
            anchors.centerIn: parent
            width: 17
            height: 17
            scale: 1 - 0.06 * root.pressAmount
            name: root.iconName
            color: root.iconColor
            Behavior on color {
                enabled: !QuorTheme.reduceMotion
                ColorAnimation { duration: QuorMotion.spring(0.22, 0.82).duration; easing: QuorMotion.spring(0.22, 0.82).easing }
            }
        }
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: root.secondaryClicked()
    }

    QuorFocusRing {}
}
