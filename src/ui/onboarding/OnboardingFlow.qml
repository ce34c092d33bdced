pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Onboarding

// First run, until its pages arrive: one step that accepts the terms and finishes.
// Built with the application's engine; `finished` is the root's callback.
Item {
    id: flow
    objectName: "onboardingFlow"

    required property QtObject engine
    signal finished()

    function advance() {
        OnboardingCompletion.record(flow.engine)
        flow.finished()
    }

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 24

        QuorspanBrandMark {
            Layout.alignment: Qt.AlignHCenter
            size: QuorspanBrandMark.Standard
            showsBacking: true
            animatesIdle: true
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "Quorspan"
            color: QuorTheme.primaryStyle
            font: QuorTheme.title2
        }
        Button {
            objectName: "onboardingFinishButton"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 248
            text: "Start Using Quorspan"
            highlighted: true
            onClicked: flow.advance()
        }
    }
}
