import QtQuick
import QtQuick.Shapes
import Quorspan.Kit
import Quorspan.Onboarding

// First run's backdrop: the chat background, and without Reduce Transparency a faint accent
// light from the top leading corner that has faded out by the centre.
Rectangle {
    id: root
    objectName: "onboardingBackground"

    property bool reduceTransparency: QuorTheme.reduceTransparency

    color: QuorTheme.runtime.chatBackground

    Shape {
        objectName: "onboardingBackgroundGradient"
        anchors.fill: parent
        visible: !root.reduceTransparency
        ShapePath {
            strokeWidth: -1
            fillGradient: LinearGradient {
                x1: 0
                y1: 0
                x2: root.width / 2
                y2: root.height / 2
                GradientStop { position: 0; color: Qt.alpha(QuorTheme.runtime.accent, 0.08) }
                GradientStop { position: 1; color: "transparent" }
            }
            startX: 0
            startY: 0
            PathLine { x: root.width; y: 0 }
            PathLine { x: root.width; y: root.height }
            PathLine { x: 0; y: root.height }
            PathLine { x: 0; y: 0 }
        }
    }
}
