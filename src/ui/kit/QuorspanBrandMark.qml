pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import Quorspan.Kit

// The application's mark at one of four sizes, optionally on a soft yellow backing with a faint
// glow, optionally breathing while idle (a slow, slight pulse and tilt with a halo), and zooming
// a little under the pointer. Decorative: hidden from accessibility.
//
// The breath comes in bouts, to spare the battery: when the mark appears, and again after any
// input in its window or the pointer coming over it, it breathes for a few seconds (most of a
// rise, then back) and rests, still, drawing nothing until the next.
Item {
    id: root

    enum Size { Compact, Hero, Standard, Large }

    property int size: QuorspanBrandMark.Standard
    property bool showsBacking: true
    property bool animatesIdle: true

    readonly property real markSide: [24, 70, 56, 80][size] ?? 56
    readonly property real backingPadding: showsBacking ? markSide * 0.08 : 0
    readonly property real backingSide: markSide + 2 * backingPadding
    readonly property real haloDiameter: markSide * 1.28
    // Breathing is switched on once, on first show, with animatesIdle on and Reduce Motion off;
    // Reduce Motion coming on stops it for good. It holds while the mark is hidden or its window
    // inactive or minimised, and goes on from there when they come back.
    readonly property bool breathing: breath.breathing
    readonly property bool breathPaused: breath.paused
    readonly property alias idleBreath: breath
    readonly property real haloOpacity: 0.46 + (0.72 - 0.46) * breath.breath
    readonly property real idleScale: animatesIdle ? 1 + 0.012 * breath.breath : 1
    readonly property real idleRotation: animatesIdle ? 0.35 * breath.breath : 0
    readonly property real hoverScale: state.hoverScale
    readonly property bool hovered: hover.hovered

    implicitWidth: Math.max(backingSide, animatesIdle ? haloDiameter : 0)
    implicitHeight: implicitWidth
    Accessible.ignored: true

    QtObject {
        id: state
        property bool shown: false
        property bool mayBreathe: false
        property real hoverScale: hover.hovered ? 1.018 : 1
        Behavior on hoverScale {
            NumberAnimation { duration: 180; easing: QuorMotion.easeOut }
        }
    }

    function firstShow() {
        if (!visible || state.shown)
            return
        state.shown = true
        state.mayBreathe = animatesIdle && !QuorTheme.reduceMotion
    }
    Component.onCompleted: firstShow()
    onVisibleChanged: {
        if (visible && state.shown)
            breath.stir()
        firstShow()
    }

    Connections {
        target: QuorTheme
        function onAccessibilityChanged() {
            if (QuorTheme.reduceMotion)
                state.mayBreathe = false
        }
    }

    // 0 at rest, 1 at the height of a breath.
    IdleBreath {
        id: breath
        running: state.mayBreathe
        paused: !root.visible || !root.Window.active || root.Window.visibility === Window.Minimized
        window: root.Window.window
    }

    HoverHandler {
        id: hover
        onHoveredChanged: {
            if (hover.hovered)
                breath.stir()
        }
    }

    Item {
        id: stack
        anchors.centerIn: parent
        width: root.implicitWidth
        height: root.implicitHeight
        scale: root.idleScale * root.hoverScale
        rotation: root.idleRotation

        // The halo: brandYellow at 0.06 blurred by 12, a radial fade from full at the radius
        // less 12 to clear at the radius plus 12.
        Shape {
            id: halo
            objectName: "halo"
            readonly property real diameter: root.haloDiameter
            readonly property real outer: diameter / 2 + 12
            visible: root.animatesIdle
            anchors.centerIn: parent
            width: 2 * outer
            height: 2 * outer
            opacity: root.haloOpacity
            ShapePath {
                strokeWidth: -1
                fillGradient: RadialGradient {
                    centerX: halo.outer
                    centerY: halo.outer
                    focalX: halo.outer
                    focalY: halo.outer
                    centerRadius: halo.outer
                    focalRadius: 0
                    GradientStop { position: 0; color: Qt.rgba(QuorTheme.brandYellow.r, QuorTheme.brandYellow.g, QuorTheme.brandYellow.b, 0.06) }
                    GradientStop { position: Math.max(0, (halo.diameter / 2 - 12) / halo.outer); color: Qt.rgba(QuorTheme.brandYellow.r, QuorTheme.brandYellow.g, QuorTheme.brandYellow.b, 0.06) }
                    GradientStop { position: 1; color: Qt.rgba(QuorTheme.brandYellow.r, QuorTheme.brandYellow.g, QuorTheme.brandYellow.b, 0) }
                }
                PathAngleArc {
                    centerX: halo.outer
                    centerY: halo.outer
                    radiusX: halo.outer
                    radiusY: halo.outer
                    startAngle: 0
                    sweepAngle: 360
                }
            }
        }

        QuorShadow {
            anchors.fill: backing
            visible: root.showsBacking
            color: Qt.rgba(QuorTheme.brandYellow.r, QuorTheme.brandYellow.g, QuorTheme.brandYellow.b, 0.1)
            radius: 8
            offset: Qt.point(0, 3)
            cornerRadius: backing.radius
        }

        Rectangle {
            id: backing
            objectName: "backing"
            visible: root.showsBacking
            anchors.centerIn: parent
            width: root.backingSide
            height: root.backingSide
            radius: 15
            color: QuorTheme.brandYellowSoft
            // The backing's inside edge: white at 0.58, 0.6 wide.
            border.width: 0.6
            border.color: Qt.rgba(1, 1, 1, 0.58)
        }

        Image {
            objectName: "mark"
            anchors.centerIn: parent
            width: root.markSide
            height: root.markSide
            source: "brand/QuorZidodaMark.svg"
            sourceSize: Qt.size(root.markSide, root.markSide)
            fillMode: Image.PreserveAspectFit
            smooth: true
            mipmap: true
            antialiasing: true
        }
    }
}
