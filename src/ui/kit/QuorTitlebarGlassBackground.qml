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
    // A top-to-bottom gradient ([{position, color}]) the caller draws over the glass. While the
    // glass is `composed` it is part of the glass's one gradient (under the hairline; stops on a
    // grid of eighths compose exactly) and the caller leaves its own out.
    property var overlay: []

    readonly property var style: QuorKitRules.titlebarGlassStyle(root.tint, root.separator, root.tintOpacity,
                                                                 root.reduceTransparency, QuorTheme.dark)

    // Over a backdrop of one colour the material, the tint, the highlight and the overlay are one
    // gradient of what they show together: the title band is redrawn at every frame of a
    // streaming reply, and this is one pass over it instead of four.
    readonly property bool composed: root.style.materialOpacity === 1 && !!material.flatColor
    readonly property var composedStops: root.composed
        ? QuorKitRules.stackedGradient([Qt.rgba(material.flatColor.r, material.flatColor.g, material.flatColor.b,
                                                material.flatColor.a * material.opacity),
                                        root.style.tint,
                                        root.style.hasHighlight ? [{position: 0, color: root.style.highlight},
                                                                   {position: 1, color: Qt.rgba(root.style.highlight.r, root.style.highlight.g, root.style.highlight.b, 0)}]
                                                                : Qt.rgba(0, 0, 0, 0),
                                        root.overlay], 9)
        : QuorKitRules.stackedGradient([], 9)

    Item {
        objectName: "titlebarMaterial"
        anchors.fill: parent
        opacity: root.style.materialOpacity
        visible: !root.composed
        QuorBehindWindowMaterial {
            id: material
            anchors.fill: parent
            backdrop: root.backdrop
        }
    }
    Rectangle {
        objectName: "glassTint"
        anchors.fill: parent
        visible: !root.composed
        color: root.style.tint
    }
    Rectangle {
        objectName: "titlebarHighlight"
        anchors.fill: parent
        visible: root.style.hasHighlight && !root.composed
        gradient: Gradient {
            GradientStop { position: 0; color: root.style.highlight }
            GradientStop { position: 1; color: Qt.rgba(root.style.highlight.r, root.style.highlight.g, root.style.highlight.b, 0) }
        }
    }
    Rectangle {
        objectName: "composedGlass"
        anchors.fill: parent
        visible: root.composed
        gradient: Gradient {
            GradientStop { position: root.composedStops[0].position; color: root.composedStops[0].color }
            GradientStop { position: root.composedStops[1].position; color: root.composedStops[1].color }
            GradientStop { position: root.composedStops[2].position; color: root.composedStops[2].color }
            GradientStop { position: root.composedStops[3].position; color: root.composedStops[3].color }
            GradientStop { position: root.composedStops[4].position; color: root.composedStops[4].color }
            GradientStop { position: root.composedStops[5].position; color: root.composedStops[5].color }
            GradientStop { position: root.composedStops[6].position; color: root.composedStops[6].color }
            GradientStop { position: root.composedStops[7].position; color: root.composedStops[7].color }
            GradientStop { position: root.composedStops[8].position; color: root.composedStops[8].color }
        }
    }
    QuorGlassHairline {
        atTop: root.separatorEdge === QuorGlassBarBackground.TopEdge
        color: root.style.hairline
    }
}
