pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit
import Quorspan.Models

// One capability chip: icon and title, in the accent look when emphasized. Screen readers skip
// it; the row that shows it speaks the titles.
Rectangle {
    id: root

    property string capability: ""
    property bool emphasized: false
    readonly property color foreground: root.emphasized ? QuorTheme.runtime.accent : QuorTheme.secondaryStyle

    implicitWidth: content.implicitWidth + 2 * 7
    implicitHeight: content.implicitHeight + 2 * 4
    radius: 6
    color: root.emphasized
           ? Qt.rgba(QuorTheme.runtime.accent.r, QuorTheme.runtime.accent.g, QuorTheme.runtime.accent.b, 0.12)
           : QuorTheme.runtime.chipFill
    Accessible.ignored: true

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 3

        QuorIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: 9
            height: 9
            name: ModelVocabulary.capabilitySymbol(root.capability)
            color: root.foreground
        }
        Text {
            objectName: "badgeTitle"
            anchors.verticalCenter: parent.verticalCenter
            text: ModelVocabulary.capabilityTitle(root.capability)
            textFormat: Text.PlainText
            // Never truncated: the chip grows instead.
            wrapMode: Text.NoWrap
            font: QuorKitRules.styledFont(QuorTheme.caption2, Font.DemiBold)
            color: root.foreground
        }
    }
}
