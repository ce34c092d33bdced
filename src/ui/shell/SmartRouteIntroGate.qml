pragma ComponentBehavior: Bound
import QtQuick

// Shows the Vidod Urara introduction until it has been seen, then the content. Until the
// introduction exists the content shows at once and the flag is left as it is.
Item {
    id: gate
    objectName: "smartRouteIntroGate"

    required property QtObject engine
    required property bool hasSeenIntro
    required property Component content
    signal introSeen()

    Loader {
        anchors.fill: parent
        sourceComponent: gate.content
    }
}
