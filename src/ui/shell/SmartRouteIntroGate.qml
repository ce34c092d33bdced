// Not "ComponentBehavior: Bound": Qt 6.4 refuses to let a Loader build a bound inline component.
import QtQuick
import Quorspan.Onboarding

// Shows the Vidod Urara introduction until it has been seen, then the content. Finishing it says
// so through `introSeen()` (the root stores the flag) and the content replaces it at once, with
// no transition. With the flag already set the introduction is never built.
Item {
    id: gate
    objectName: "smartRouteIntroGate"

    required property QtObject engine
    required property bool hasSeenIntro
    required property Component content
    signal introSeen()

    Loader {
        anchors.fill: parent
        sourceComponent: gate.hasSeenIntro ? gate.content : introduction
    }

    Component {
        id: introduction
        SmartRouteIntroView {
            engine: gate.engine
            onFinished: {
                gate.introSeen()
                OnboardingCompletion.mirrorIntroSeen()
            }
        }
    }
}
