import QtQuick
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Onboarding

// First run's header: the product name and the step counter, in a row centred at most 760 wide.
Item {
    id: root
    objectName: "onboardingHeader"

    property string stepText

    implicitHeight: row.implicitHeight + 22 + 10

    RowLayout {
        id: row
        anchors.top: parent.top
        anchors.topMargin: 22
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.max(0, Math.min(760, root.width - 64))
        spacing: 8

        Text {
            text: "Quorspan"
            textFormat: Text.PlainText
            font: QuorKitRules.styledFont(QuorTheme.headline, Font.DemiBold)
            color: QuorTheme.primaryStyle
            Layout.alignment: Qt.AlignBaseline
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 16
        }
        Text {
            objectName: "onboardingStepText"
            text: root.stepText
            textFormat: Text.PlainText
            font: QuorKitRules.figures(QuorTheme.subheadline)
            color: QuorTheme.secondaryStyle
            Layout.alignment: Qt.AlignBaseline
            Accessible.role: Accessible.StaticText
            Accessible.name: root.stepText
        }
    }
}
