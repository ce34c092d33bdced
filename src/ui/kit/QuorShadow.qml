// Not "ComponentBehavior: Bound": Qt 6.4 refuses to let a Loader build a bound inline component.
import QtQuick
import Qt5Compat.GraphicalEffects

// The soft shadow of a rounded rectangle the size of this item: `color`, blur `radius`, `offset`
// and `cornerRadius`. The software renderer has no shader effects, so there it draws nothing.
Item {
    id: root
    property color color
    property real radius: 8
    property point offset: Qt.point(0, 0)
    property real cornerRadius: 0

    Loader {
        x: root.offset.x
        y: root.offset.y
        width: root.width
        height: root.height
        active: GraphicsInfo.api !== GraphicsInfo.Software && root.color.a > 0
        sourceComponent: RectangularGlow {
            glowRadius: root.radius
            spread: 0
            color: root.color
            cornerRadius: root.cornerRadius + root.radius
        }
    }
}
