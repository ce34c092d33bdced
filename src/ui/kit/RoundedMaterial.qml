pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import Quorspan.Kit

// The kit's ultra-thin material cut to a rounded rectangle (a capsule when `radius` is half the
// height). The software scene graph has no masks and no blur there, so it draws the material's
// wash as a plain rounded rectangle. A material of one colour (over a backdrop of one colour) is
// that colour in a rounded rectangle too: no offscreen pass and no mask, which a frame would
// otherwise pay for over the whole shape.
Item {
    id: root

    property real radius: 0
    property Item backdrop: null
    readonly property bool masked: root.GraphicsInfo.api !== GraphicsInfo.Software
    readonly property bool flat: root.masked && !!material.flatColor
    // The one colour of a flat material (null otherwise), for a caller that draws more over it.
    readonly property var flatColor: root.flat ? material.flatColor : null

    QuorMaterial {
        id: material
        anchors.fill: parent
        visible: root.masked && !root.flat
        backdrop: root.backdrop
        layer.enabled: root.masked && !root.flat
        layer.effect: OpacityMask {
            maskSource: shape
        }
    }
    Rectangle {
        id: shape
        objectName: "roundedMaterialShape"
        anchors.fill: parent
        radius: root.radius
        visible: !root.masked || root.flat
        color: root.flat ? material.flatColor : QuorKitRules.materialWash(QuorTheme.dark, false)
    }
}
