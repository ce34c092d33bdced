import QtQuick
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Onboarding

// One feature on the welcome page: an accent symbol on its tile, a title and a detail sentence
// that wraps.
OnboardingCardBackground {
    id: root

    property string icon
    property string title
    property string detail

    implicitHeight: row.implicitHeight + 28
    Layout.fillWidth: true

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 14
        spacing: 12

        Rectangle {
            Layout.alignment: Qt.AlignTop
            implicitWidth: 32
            implicitHeight: 32
            radius: 9
            color: Qt.alpha(QuorTheme.runtime.accent, 0.11)
            Accessible.ignored: true
            QuorIcon {
                anchors.centerIn: parent
                width: 18
                height: 18
                name: root.icon
                color: QuorTheme.runtime.accent
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 3
            Text {
                Layout.fillWidth: true
                text: root.title
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font: QuorKitRules.styledFont(QuorTheme.body, Font.Medium)
                color: QuorTheme.primaryStyle
                Accessible.name: text
            }
            Text {
                Layout.fillWidth: true
                text: root.detail
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font: QuorTheme.subheadline
                color: QuorTheme.secondaryStyle
                Accessible.name: text
            }
        }
    }
}
