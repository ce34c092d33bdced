// Not "ComponentBehavior: Bound": Qt 6.4 refuses to let a Loader build a bound inline component.
import QtQuick
import Quorspan.Kit

// Shows the launch splash first and builds `content` only once it has finished, so nothing of
// the content (the engine included) exists meanwhile. Then, over 0.32 s, the splash grows a
// little and fades out above the content, which settles from slightly smaller as it fades in.
Item {
    id: gate

    property bool isShowingSplash: true
    required property Component content
    readonly property int crossFadeMs: 320

    Loader {
        id: contentLoader
        objectName: "splashGateContent"
        anchors.fill: parent
        active: !gate.isShowingSplash
        sourceComponent: gate.content
        opacity: 0
        scale: 0.985
        onLoaded: appear.start()

        ParallelAnimation {
            id: appear
            NumberAnimation { target: contentLoader; property: "opacity"; to: 1; duration: gate.crossFadeMs; easing: QuorMotion.easeOut }
            NumberAnimation { target: contentLoader; property: "scale"; to: 1; duration: gate.crossFadeMs; easing: QuorMotion.easeOut }
        }
    }

    Loader {
        id: splashLoader
        objectName: "splashGateSplash"
        anchors.fill: parent
        z: 10
        active: gate.isShowingSplash || leave.running
        sourceComponent: QuorspanAgentsSplashView {
            onFinished: {
                leave.start()
                gate.isShowingSplash = false
            }
        }

        ParallelAnimation {
            id: leave
            NumberAnimation { target: splashLoader; property: "opacity"; to: 0; duration: gate.crossFadeMs; easing: QuorMotion.easeOut }
            NumberAnimation { target: splashLoader; property: "scale"; to: 1.025; duration: gate.crossFadeMs; easing: QuorMotion.easeOut }
        }
    }
}
