pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import Quorspan.Kit

// Its content clipped to a rounded rectangle. The software scene graph has no masks, so there the
// clip is the plain rectangle.
Item {
    id: root

    property real radius: 12
    default property alias content: holder.data
    readonly property bool masked: root.GraphicsInfo.api !== GraphicsInfo.Software

    clip: true

    Item {
        id: holder
        anchors.fill: parent
        layer.enabled: root.masked
        layer.effect: OpacityMask {
            maskSource: Rectangle {
                width: holder.width
                height: holder.height
                radius: root.radius
            }
        }
    }
}
