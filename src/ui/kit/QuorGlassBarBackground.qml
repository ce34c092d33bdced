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

    QuorMaterial {
        id: material
        objectName: "glassMaterial"
        anchors.fill: parent
        visible: root.style.hasMaterial && !root.flat
        backdrop: root.backdrop
    }
    Rectangle {
        objectName: "glassTint"
        anchors.fill: parent
        color: root.flat ? QuorKitRules.stacked([material.flatColor, root.style.tint]) : root.style.tint
    }
    QuorGlassHairline {
        atTop: root.separatorEdge === QuorGlassBarBackground.TopEdge
        color: root.style.hairline
    }
}
