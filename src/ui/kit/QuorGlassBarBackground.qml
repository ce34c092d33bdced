pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit

// The background of a bar inside the window: material under a tint, a hairline on one edge;
// under reduce transparency the solid tint and no material.
Item {
    id: root

    // Not "Top"/"Bottom": an Item already has enum keys of those names (its transform origin).
    enum SeparatorEdge { TopEdge, BottomEdge }

    required property color tint
    required property color separator
    required property real tintOpacity
    required property bool reduceTransparency
    required property int separatorEdge
    property Item backdrop: null

    readonly property var style: QuorKitRules.glassBarStyle(root.tint, root.separator, root.tintOpacity,
                                                            root.reduceTransparency)

    // A material of one colour and the tint over it are drawn as the one colour they make.
    readonly property bool flat: root.style.hasMaterial && !!material.flatColor

    // A part of the bar that something opaque over it hides (the composer's card between its
    // rounded ends), in the bar's coordinates; the tint leaves it out. On the processor every
    // pixel drawn costs, at each frame of a streaming reply, even one drawn over at once.
    property rect hole: Qt.rect(0, 0, 0, 0)
    readonly property rect tintHole: {
        const left = Math.max(0, root.hole.x)
        const top = Math.max(0, root.hole.y)
        const right = Math.min(root.width, root.hole.x + root.hole.width)
        const bottom = Math.min(root.height, root.hole.y + root.hole.height)
        return right > left && bottom > top ? Qt.rect(left, top, right - left, bottom - top) : Qt.rect(0, 0, 0, 0)
    }
    readonly property bool holed: root.tintHole.width > 0

    QuorMaterial {
        id: material
        objectName: "glassMaterial"
        anchors.fill: parent
        visible: root.style.hasMaterial && !root.flat
        backdrop: root.backdrop
    }
    // The tint: the whole bar, or above the hole, with the parts below and beside it.
    Rectangle {
        id: tint
        objectName: "glassTint"
        width: root.width
        height: root.holed ? root.tintHole.y : root.height
        color: root.flat ? QuorKitRules.stacked([material.flatColor, root.style.tint]) : root.style.tint
    }
    Rectangle {
        objectName: "glassTintBelow"
        visible: root.holed
        y: root.tintHole.y + root.tintHole.height
        width: root.width
        height: root.height - y
        color: tint.color
    }
    Rectangle {
        objectName: "glassTintLeft"
        visible: root.holed
        y: root.tintHole.y
        width: root.tintHole.x
        height: root.tintHole.height
        color: tint.color
    }
    Rectangle {
        objectName: "glassTintRight"
        visible: root.holed
        x: root.tintHole.x + root.tintHole.width
        y: root.tintHole.y
        width: root.width - x
        height: root.tintHole.height
        color: tint.color
    }
    QuorGlassHairline {
        atTop: root.separatorEdge === QuorGlassBarBackground.TopEdge
        color: root.style.hairline
    }
}
