pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import Quorspan.Kit

// The kit's ultra-thin material cut to a rounded rectangle (a capsule when `radius` is half the
// height). The software scene graph has no masks and no blur there, so it draws the material's
// wash as a plain rounded rectangle.
Item {
    id: root

    property real radius: 0
    property Item backdrop: null
    readonly property bool masked: root.GraphicsInfo.api !== GraphicsInfo.Software

    QuorMaterial {
        anchors.fill: parent
        visible: root.masked
        backdrop: root.backdrop
        layer.enabled: root.masked
        layer.effect: OpacityMask {
            maskSource: shape
        }
    }
    Rectangle {
        id: shape
        anchors.fill: parent
        radius: root.radius
        visible: !root.masked
        color: QuorKitRules.materialWash(QuorTheme.dark, false)
    }
}
