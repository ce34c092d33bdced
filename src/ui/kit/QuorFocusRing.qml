import QtQuick
import Quorspan.Kit

// The keyboard focus ring: an accent line 2 px wide around the control it is declared in, with a
// 2 px gap, so it shows on filled controls too; shown only while the control's focus came from
// the keyboard (Tab, Shift+Tab, a shortcut), never after a click. Its corners follow the
// control's background unless given.
Rectangle {
    id: ring
    objectName: "focusRing"

    property Item control: ring.parent
    // The control's corner radius; the ring's own is larger by its offset.
    property real controlRadius: ring.control?.background?.radius ?? 0
    // A control knows how its focus came; any other item that takes focus does so by Tab only.
    readonly property bool keyboardFocus: ring.control !== null
        && (ring.control.visualFocus ?? ring.control.activeFocus)
    readonly property real offset: 4

    anchors.fill: ring.control
    anchors.margins: -ring.offset
    z: 1000
    radius: ring.controlRadius > 0 ? ring.controlRadius + ring.offset : 0
    color: "transparent"
    border.width: 2
    border.color: QuorTheme.accent
    visible: ring.keyboardFocus
    Accessible.ignored: true
}
