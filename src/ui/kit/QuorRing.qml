pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import Quorspan.Kit

// A line drawn inside the edge of a rounded rectangle (it never grows the shape), filled with a
// colour or a top-to-bottom gradient. A Shape rather than a Rectangle border, so fractional widths
// and gradients draw the same under every scene graph.
Shape {
    id: root

    required property real cornerRadius
    required property real lineWidth
    property color color
    // When both are set, the ring fades from `gradientTop` to `gradientBottom`.
    property color gradientTop
    property color gradientBottom
    property bool gradient: false

    antialiasing: true

    ShapePath {
        strokeWidth: -1
        fillRule: ShapePath.OddEvenFill
        fillColor: root.color
        fillGradient: root.gradient ? ringGradient : null
        PathSvg { path: QuorKitRules.roundedRingPath(root.width, root.height, root.cornerRadius, root.lineWidth) }
    }

    LinearGradient {
        id: ringGradient
        x1: 0; y1: 0
        x2: 0; y2: root.height
        GradientStop { position: 0; color: root.gradientTop }
        GradientStop { position: 1; color: root.gradientBottom }
    }
}
