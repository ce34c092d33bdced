pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit

// Says once, at the top of the window above whatever it shows (first run, the lock screen, the
// chat), that the settings file could not be read and the settings were reset, and where the
// old file was kept. "OK" puts it away for the rest of the run.
Item {
    id: root

    required property string notice
    signal dismissed

    visible: root.notice !== ""
    implicitWidth: Math.min(560, card.implicitWidth)
    implicitHeight: card.implicitHeight

    QuorSurface {
        id: card
        anchors.fill: parent
        variant: QuorSurface.Floating
        cornerRadius: 14
        implicitWidth: row.implicitWidth + 32
        implicitHeight: row.implicitHeight + 20
        Accessible.role: Accessible.AlertMessage
        Accessible.name: root.notice

        RowLayout {
            id: row
            x: 16
            y: 10
            width: card.width - 32
            spacing: 10

            QuorIcon {
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: QuorKitRules.symbolSize(QuorTheme.body)
                Layout.preferredHeight: QuorKitRules.symbolSize(QuorTheme.body)
                name: "exclamationmark.triangle"
                color: QuorTheme.orange
                Accessible.ignored: true
            }
            Text {
                Layout.fillWidth: true
                Layout.preferredWidth: 440
                text: root.notice
                textFormat: Text.PlainText
                font: QuorTheme.subheadline
                color: QuorTheme.primaryText
                wrapMode: Text.Wrap
                Accessible.ignored: true
            }
            QuorButton {
                objectName: "settingsResetNoticeOK"
                Layout.alignment: Qt.AlignVCenter
                text: "OK"
                surface: QuorTheme.composerBackground
                onClicked: root.dismissed()
            }
        }
    }
}
