pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit
import Quorspan.Shell

// The launch splash: the brand's icon, name and tagline play in over about 1.8 s, then it
// finishes; a click anywhere finishes it at once. Its pieces draw what this view shows of the
// controller's state: each field eases toward the controller's value along its step's curve.
// It stands outside the themed content, so its colours come from the process-wide theme.
Item {
    id: splash
    objectName: "quorspanSplash"

    // Read once, when the timeline starts.
    property bool reduceMotion: QuorTheme.reduceMotion
    // The timeline starts with the splash's first frame on screen, not while the window is
    // still being made.
    property bool started: false
    readonly property SplashController controller: SplashController {
        onFinished: splash.finished()
    }
    signal finished()

    // What the pieces draw.
    property real haloTrim: controller.haloTrim
    property real haloRotation: controller.haloRotation
    property real iconOpacity: controller.iconOpacity
    property real iconScale: controller.iconScale
    property real iconRotation: controller.iconRotation
    property real iconBlur: controller.iconBlur
    property real iconYOffset: controller.iconYOffset
    property real shineX: controller.shineX
    property real sparkleOpacity: controller.sparkleOpacity
    property real sparkleScale: controller.sparkleScale
    property real quorOpacity: controller.quorOpacity
    property real quorOffset: controller.quorOffset
    property real quorBlur: controller.quorBlur
    property real spanOpacity: controller.spanOpacity
    property real spanOffset: controller.spanOffset
    property real spanBlur: controller.spanBlur
    property real agentsOpacity: controller.agentsOpacity
    property real agentsOffset: controller.agentsOffset
    property real agentsBlur: controller.agentsBlur
    property real typingProgress: controller.typingProgress
    property real connectorProgress: controller.connectorProgress
    // 0 at rest, 1 in the floated pose; swings while the controller floats.
    property real floatPhase: 0

    component Ease: NumberAnimation {
        property var curve
        duration: curve.duration
        easing: curve.easing
    }
    Behavior on haloTrim { enabled: splash.controller.animated; Ease { curve: splash.controller.haloCurve } }
    Behavior on haloRotation { enabled: splash.controller.animated; Ease { curve: splash.controller.haloCurve } }
    Behavior on iconOpacity { enabled: splash.controller.animated; Ease { curve: splash.controller.iconCurve } }
    Behavior on iconScale { enabled: splash.controller.animated; Ease { curve: splash.controller.iconCurve } }
    Behavior on iconRotation { enabled: splash.controller.animated; Ease { curve: splash.controller.iconCurve } }
    Behavior on iconBlur { enabled: splash.controller.animated; Ease { curve: splash.controller.iconCurve } }
    Behavior on iconYOffset { enabled: splash.controller.animated; Ease { curve: splash.controller.iconCurve } }
    Behavior on shineX { enabled: splash.controller.animated; Ease { curve: splash.controller.shineCurve } }
    Behavior on sparkleOpacity { enabled: splash.controller.animated; Ease { curve: splash.controller.sparkleCurve } }
    Behavior on sparkleScale { enabled: splash.controller.animated; Ease { curve: splash.controller.sparkleCurve } }
    Behavior on quorOpacity { enabled: splash.controller.animated; Ease { curve: splash.controller.wordCurve } }
    Behavior on quorOffset { enabled: splash.controller.animated; Ease { curve: splash.controller.wordCurve } }
    Behavior on quorBlur { enabled: splash.controller.animated; Ease { curve: splash.controller.wordCurve } }
    Behavior on spanOpacity { enabled: splash.controller.animated; Ease { curve: splash.controller.wordCurve } }
    Behavior on spanOffset { enabled: splash.controller.animated; Ease { curve: splash.controller.wordCurve } }
    Behavior on spanBlur { enabled: splash.controller.animated; Ease { curve: splash.controller.wordCurve } }
    Behavior on agentsOpacity { enabled: splash.controller.animated; Ease { curve: splash.controller.taglineCurve } }
    Behavior on agentsOffset { enabled: splash.controller.animated; Ease { curve: splash.controller.taglineCurve } }
    Behavior on agentsBlur { enabled: splash.controller.animated; Ease { curve: splash.controller.taglineCurve } }
    Behavior on typingProgress { enabled: splash.controller.animated; Ease { curve: splash.controller.typingCurve } }
    Behavior on connectorProgress { enabled: splash.controller.animated; Ease { curve: splash.controller.typingCurve } }

    SequentialAnimation on floatPhase {
        running: splash.controller.floating
        loops: Animation.Infinite
        Ease { to: 1; curve: splash.controller.floatCurve }
        Ease { to: 0; curve: splash.controller.floatCurve }
    }

    Accessible.role: Accessible.Animation
    Accessible.name: "Quorspan"
    Accessible.description: "Intelligent BYOK AI client"

    SplashBackground {
        anchors.fill: parent
    }

    // The icon and the words. At the timeline's start they show nothing but the connector's faint
    // track, yet their imports (the blur effects above all) and the icon's image are most of what
    // the splash costs to build. So they compile on the engine's loader thread from the start and
    // are built just after the first frame, well before the halo's first step at 80 ms.
    readonly property Component stagesCompiling: Qt.createComponent("SplashStages.qml", Component.Asynchronous)
    Loader {
        id: stages
        objectName: "splashStages"
        anchors.fill: parent
    }

    // One click finishes; it changes nothing else.
    MouseArea {
        anchors.fill: parent
        enabled: !splash.controller.didFinish
        onClicked: splash.controller.finish()
    }

    function start() {
        if (splash.started)
            return
        splash.started = true
        Qt.callLater(() => stages.setSource("SplashStages.qml", {splash: splash}))
        splash.controller.runSequence(splash.reduceMotion)
    }
    Connections {
        target: splash.Window.window
        enabled: !splash.started
        function onFrameSwapped() { splash.start() }
    }
}
