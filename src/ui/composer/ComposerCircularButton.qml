pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorspan.Composer
import Quorspan.Kit

// Every round button of the composer: shown at 0.94 scale and 0.88 opacity while pressed (eased
// out over 0.12 s), reacting only inside its circle. It draws nothing itself; `contentItem` is
// the look.
AbstractButton {
    id: root

    // The diameter of the circle that takes presses, centred in the button.
    property real hitDiameter: 40

    implicitWidth: 40
    implicitHeight: 40
    padding: 0
    background: null
    focusPolicy: Qt.TabFocus
    scale: root.pressed ? 0.94 : 1.0
    opacity: root.pressed ? 0.88 : 1.0
    Accessible.name: root.text

    containmentMask: ComposerCircleMask {
        item: root
        diameter: root.hitDiameter
    }

    Behavior on scale { NumberAnimation { duration: 120; easing.type: Easing.OutQuad } }
    Behavior on opacity { NumberAnimation { duration: 120; easing.type: Easing.OutQuad } }

    QuorFocusRing {
        controlRadius: Math.min(control.width, control.height) / 2
    }
}
