pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Chat

// The notice that a stalled run moved to a fallback model, with its "Dismiss" button.
Item {
    id: root

    required property string notice
    property Item backdrop: null
    signal dismissed

    implicitHeight: row.implicitHeight + 16

    Item {
        id: card
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        RoundedMaterial {
            anchors.fill: parent
            radius: 14
            backdrop: root.backdrop
        }
        Accessible.role: Accessible.StaticText
        Accessible.name: root.notice

        RowLayout {
            id: row
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            anchors.topMargin: 8
            anchors.bottomMargin: 8
            spacing: 8

            QuorIcon {
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: QuorKitRules.symbolSize(QuorTheme.caption)
                Layout.preferredHeight: QuorKitRules.symbolSize(QuorTheme.caption)
                name: "arrow.triangle.2.circlepath"
                color: ChatChromeColors.rerouteSymbol(QuorTheme.dark)
                Accessible.ignored: true
            }
            Text {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                text: root.notice
                font: QuorTheme.caption
                color: QuorTheme.primaryText
                wrapMode: Text.Wrap
                Accessible.ignored: true
            }
            AbstractButton {
                id: dismiss
                QuorFocusRing {}
                Layout.alignment: Qt.AlignTop
                text: "Dismiss"
                Accessible.name: text
                contentItem: Text {
                    text: dismiss.text
                    font: QuorKitRules.styledFont(QuorTheme.caption, Font.DemiBold)
                    color: QuorTheme.accent
                }
                onClicked: root.dismissed()
            }
        }
    }
}
