pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorspan.Kit

// Close, minimise and zoom, drawn by the kit in the title area. The control under the pointer
// shows its glyph; each acts on the focus window, else the main window.
Row {
    id: root

    // The raw value of the control under the pointer; empty for none.
    property string hoveredControl: ""

    height: QuorKitRules.metrics.windowControlsHeight
    spacing: QuorKitRules.metrics.windowControlsSpacing
    Accessible.role: Accessible.Grouping
    Accessible.name: "Window controls"

    Repeater {
        model: QuorKitRules.windowControls
        delegate: AbstractButton {
            id: control

            required property var modelData
            readonly property real dotSide: QuorKitRules.metrics.windowControlDot

            objectName: control.modelData.identifier
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            width: control.dotSide
            height: control.dotSide
            hoverEnabled: true
            focusPolicy: Qt.NoFocus
            Accessible.name: control.modelData.label
            ToolTip.text: control.modelData.label
            ToolTip.visible: control.hovered
            ToolTip.delay: Qt.styleHints.mousePressAndHoldInterval
            // Only the circle takes the pointer.
            containmentMask: QtObject {
                function contains(point: point): bool {
                    const r = control.dotSide / 2
                    return (point.x - r) * (point.x - r) + (point.y - r) * (point.y - r) <= r * r
                }
            }
            // Qt may deliver the next dot's enter before this one's leave: a leave clears only
            // its own glyph, so the dot under the pointer keeps its glyph either way.
            onHoveredChanged: {
                if (control.hovered)
                    root.hoveredControl = control.modelData.raw
                else if (root.hoveredControl === control.modelData.raw)
                    root.hoveredControl = ""
            }
            onClicked: QuorKitRules.performWindowControl(control.modelData.raw)

            background: Rectangle {
                radius: width / 2
                color: control.modelData.dot
            }
            contentItem: Item {
                QuorIcon {
                    objectName: "glyph"
                    anchors.centerIn: parent
                    width: QuorKitRules.metrics.windowControlGlyph
                    height: width
                    name: control.modelData.glyph
                    color: QuorKitRules.metrics.windowControlGlyphColor
                    opacity: root.hoveredControl === control.modelData.raw ? 1 : 0
                    Behavior on opacity {
                        NumberAnimation { duration: QuorKitRules.metrics.windowControlHoverMs; easing.type: Easing.OutQuad }
                    }
                }
            }
        }
    }
}
