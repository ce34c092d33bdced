pragma ComponentBehavior: Bound
import QtQuick

// The splash's icon over its words, centred, floating with the splash. Its own file, so the
// splash can build it after its first frame (see QuorspanAgentsSplashView).
Item {
    id: stages

    // The splash view: its state and its size.
    required property QuorspanAgentsSplashView splash

    Column {
        objectName: "splashColumn"
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -3 * stages.splash.floatPhase
        scale: 1 + 0.008 * stages.splash.floatPhase
        spacing: 24

        SplashIconStage {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 270
            height: 270
            splash: stages.splash
        }
        SplashWordmarkStage {
            anchors.horizontalCenter: parent.horizontalCenter
            availableWidth: Math.max(0, stages.splash.width - 2 * 22)
            splash: stages.splash
        }
    }
}
