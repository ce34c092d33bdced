pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import Qt5Compat.GraphicalEffects as Effects
import Quorspan.Kit

// The splash's icon stage, 270 × 270: the accent's glow disc, the dotted halo ring drawing itself
// round, the icon with a shine band sweeping across it, and the sparkle at its upper right. Every
// piece follows `splash` (the splash's state) and starts nothing of its own.
Item {
    id: stage

    required property QtObject splash
    property bool dark: QuorTheme.dark
    property color accent: QuorTheme.runtime.accent
    property color primary: QuorTheme.primaryText

    readonly property real glowDiscOpacity: stage.dark ? 0.20 : 0.12
    readonly property real ringOpacity: stage.dark ? 0.34 : 0.24
    readonly property real shadowOpacity: stage.dark ? 0.34 : 0.12
    readonly property real shadowRadius: stage.dark ? 20 : 14
    // Blur needs shader effects, which the software renderer lacks.
    readonly property bool effects: GraphicsInfo.api !== GraphicsInfo.Software

    implicitWidth: 270
    implicitHeight: 270

    // The disc blurred by 28: a radial fall-off from the disc's edge, without a blur pass.
    Shape {
        id: glowDisc
        objectName: "splashGlowDisc"
        width: 250 + 2 * 28
        height: width
        anchors.centerIn: parent
        opacity: stage.splash.iconOpacity
        scale: stage.splash.iconScale
        ShapePath {
            strokeWidth: -1
            fillGradient: RadialGradient {
                centerX: glowDisc.width / 2
                centerY: glowDisc.height / 2
                centerRadius: glowDisc.width / 2
                focalX: centerX
                focalY: centerY
                GradientStop { position: 0; color: Qt.rgba(stage.accent.r, stage.accent.g, stage.accent.b, stage.glowDiscOpacity) }
                GradientStop { position: (125 - 28) / 153; color: Qt.rgba(stage.accent.r, stage.accent.g, stage.accent.b, stage.glowDiscOpacity) }
                GradientStop { position: 125 / 153; color: Qt.rgba(stage.accent.r, stage.accent.g, stage.accent.b, stage.glowDiscOpacity / 2) }
                GradientStop { position: 1; color: Qt.rgba(stage.accent.r, stage.accent.g, stage.accent.b, 0) }
            }
            PathAngleArc {
                centerX: glowDisc.width / 2
                centerY: glowDisc.height / 2
                radiusX: glowDisc.width / 2
                radiusY: glowDisc.height / 2
                sweepAngle: 360
            }
        }
    }

    // Drawn clockwise from the rightmost point; a chain of round dots (1 on, 12 off, 3 wide).
    Shape {
        id: ring
        objectName: "splashHaloRing"
        width: 238
        height: 238
        anchors.centerIn: parent
        rotation: stage.splash.haloRotation
        visible: stage.splash.haloTrim > 0
        readonly property real sweep: 360 * Math.max(0, Math.min(1, stage.splash.haloTrim))
        ShapePath {
            strokeColor: Qt.rgba(stage.primary.r, stage.primary.g, stage.primary.b, stage.ringOpacity)
            strokeWidth: 3
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.MiterJoin
            miterLimit: 10
            strokeStyle: ShapePath.DashLine
            dashPattern: [1 / 3, 12 / 3]
            dashOffset: 0
            PathAngleArc {
                centerX: 119
                centerY: 119
                radiusX: 119
                radiusY: 119
                startAngle: 0
                sweepAngle: ring.sweep
            }
        }
    }

    Item {
        id: iconFrame
        objectName: "splashIcon"
        width: 216
        height: 216
        anchors.centerIn: parent
        opacity: stage.splash.iconOpacity
        scale: stage.splash.iconScale
        rotation: stage.splash.iconRotation
        transform: Translate { y: stage.splash.iconYOffset }
        layer.enabled: stage.effects && (stage.splash.iconBlur > 0 || stage.shadowOpacity > 0)
        layer.effect: Effects.DropShadow {
            objectName: "splashIconShadow"
            horizontalOffset: 0
            verticalOffset: 10
            radius: stage.shadowRadius
            samples: 2 * stage.shadowRadius + 1
            color: Qt.rgba(0, 0, 0, stage.shadowOpacity)
            transparentBorder: true
        }

        Image {
            id: icon
            anchors.fill: parent
            source: "qrc:/qt/qml/Quorspan/Kit/brand/QuorZidodaSplash.svg"
            sourceSize: Qt.size(432, 432)
            fillMode: Image.PreserveAspectFit
            smooth: true
            mipmap: true
            antialiasing: true
            visible: !blur.visible
        }
        Effects.FastBlur {
            id: blur
            anchors.fill: icon
            source: icon
            radius: stage.splash.iconBlur * 2
            visible: stage.effects && stage.splash.iconBlur > 0
            transparentBorder: true
        }

        // Not clipped to the icon: at either end of its sweep it stands 288 from the centre.
        Rectangle {
            id: shine
            objectName: "splashShine"
            width: 64
            height: iconFrame.height
            x: (iconFrame.width - width) / 2 + stage.splash.shineX * 180
            y: 0
            rotation: 10
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 0.25; color: Qt.rgba(1, 1, 1, 0.02) }
                GradientStop { position: 0.5; color: Qt.rgba(1, 1, 1, 0.46) }
                GradientStop { position: 0.75; color: Qt.rgba(1, 1, 1, 0.06) }
                GradientStop { position: 1; color: "transparent" }
            }
        }
    }

    // Scaled about the stage's centre, so it travels outward as it grows.
    Item {
        id: sparkleHolder
        anchors.fill: parent
        opacity: stage.splash.sparkleOpacity
        scale: stage.splash.sparkleScale
        Item {
            id: sparkle
            objectName: "splashSparkle"
            width: 25
            height: 25
            x: (stage.width - width) / 2 + 78
            y: (stage.height - height) / 2 - 76
            rotation: 12
            Rectangle {
                width: 4
                height: 25
                radius: 2
                anchors.centerIn: parent
                color: stage.accent
            }
            Rectangle {
                width: 25
                height: 4
                radius: 2
                anchors.centerIn: parent
                color: stage.accent
            }
            layer.enabled: stage.effects
            layer.effect: Effects.Glow {
                radius: 7
                samples: 15
                color: Qt.rgba(stage.accent.r, stage.accent.g, stage.accent.b, 0.45)
                transparentBorder: true
            }
        }
    }
}
