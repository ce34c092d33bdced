pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorspan.Kit

// The kit's switch: the track takes the theme's accent when on (in light and dark), a faint
// secondary shade when off; a disabled switch is drawn dimmed and keeps showing its state.
Switch {
    id: control

    property color surface: QuorTheme.runtime.chatBackground
    readonly property var style: QuorKitRules.switchStyle(control.checked, control.enabled, control.down,
        QuorTheme.runtime.accent, control.surface, QuorTheme.secondaryLabel)

    padding: 4
    // The track alone: no label of its own (rows say what the switch is).
    readonly property real trackWidth: 42
    readonly property real trackHeight: 24
    implicitWidth: control.trackWidth + control.leftPadding + control.rightPadding
    implicitHeight: control.trackHeight + control.topPadding + control.bottomPadding
    opacity: control.style.opacity

    indicator: Rectangle {
        objectName: "switchTrack"
        implicitWidth: control.trackWidth
        implicitHeight: control.trackHeight
        x: control.leftPadding + (control.availableWidth - width) / 2
        y: control.topPadding + (control.availableHeight - height) / 2
        radius: height / 2
        color: control.style.track

        Rectangle {
            objectName: "switchKnob"
            width: parent.height - 4
            height: width
            radius: width / 2
            y: 2
            x: 2 + control.visualPosition * (parent.width - width - 4)
            color: control.style.knob
            border.width: 0.5
            border.color: control.style.knobBorder
            Behavior on x {
                enabled: !control.down && !QuorTheme.reduceMotion
                NumberAnimation { duration: 120; easing.type: Easing.OutCubic }
            }
        }
    }
    contentItem: Item {}

    QuorFocusRing {
        control: control
        controlRadius: 12
    }
}
