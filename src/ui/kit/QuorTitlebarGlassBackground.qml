pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit

// The glass under the window's title area: the behind-window stand-in (kept in the tree at
// opacity 0 under reduce transparency), a light tint with a soft white top highlight, and a
// hairline. Callers place it against the window's top edge.
Item {
    id: root

    required property color tint
    required property color separator
    required property real tintOpacity
    required property bool reduceTransparency
    required property int separatorEdge
    property Item backdrop: null

    readonly property var style: QuorKitRules.titlebarGlassStyle(root.tint, root.separator, root.tintOpacity,
                                                                 root.reduceTransparency, QuorTheme.dark)

    Item {
        objectName: "titlebarMaterial"
        anchors.fill: parent
        opacity: root.style.materialOpacity
        QuorBehindWindowMaterial {
            anchors.fill: parent
            backdrop: root.backdrop
        }
    }
    Rectangle {
        objectName: "glassTint"
        anchors.fill: parent
        color: root.style.tint
    }
    Rectangle {
        objectName: "titlebarHighlight"
        anchors.fill: parent
        visible: root.style.hasHighlight
        gradient: Gradient {
            GradientStop { position: 0; color: root.style.highlight }
            GradientStop { position: 1; color: Qt.rgba(root.style.highlight.r, root.style.highlight.g, root.style.highlight.b, 0) }
        }
    }
    QuorGlassHairline {
        atTop: root.separatorEdge === QuorGlassBarBackground.TopEdge
        color: root.style.hairline
    }
}
