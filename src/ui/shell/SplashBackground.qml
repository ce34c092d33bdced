pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import Quorspan.Kit

// The splash's full-window backdrop: a plain base, the accent's soft radial glow a little above
// the centre, and a faint shade toward the bottom.
Item {
    id: background

    property bool dark: QuorTheme.dark
    property color accent: QuorTheme.runtime.accent

    readonly property color baseColor: background.dark ? Qt.rgba(0.025, 0.026, 0.03, 1) : "white"
    readonly property real glowOpacity: background.dark ? 0.16 : 0.10
    readonly property real shadeOpacity: background.dark ? 0.18 : 0.02
    readonly property point glowCentre: Qt.point(background.width * 0.5, background.height * 0.42)

    Rectangle {
        objectName: "splashBase"
        anchors.fill: parent
        color: background.baseColor
    }

    Shape {
        objectName: "splashGlow"
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            fillGradient: RadialGradient {
                centerX: background.glowCentre.x
                centerY: background.glowCentre.y
                centerRadius: 390
                focalX: background.glowCentre.x
                focalY: background.glowCentre.y
                focalRadius: 12
                GradientStop {
                    position: 0
                    color: Qt.rgba(background.accent.r, background.accent.g, background.accent.b, background.glowOpacity)
                }
                GradientStop {
                    position: 1
                    color: Qt.rgba(background.accent.r, background.accent.g, background.accent.b, 0)
                }
            }
            startX: 0
            startY: 0
            PathLine { x: background.width; y: 0 }
            PathLine { x: background.width; y: background.height }
            PathLine { x: 0; y: background.height }
            PathLine { x: 0; y: 0 }
        }
    }

    Rectangle {
        objectName: "splashShade"
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, background.shadeOpacity) }
        }
    }
}
