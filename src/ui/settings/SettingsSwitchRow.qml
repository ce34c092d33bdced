pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit

// A settings switch: the title over a secondary line, the switch at the trailing end. `checked`
// is what the store says; a click reports the wish through `toggled` and the switch then shows
// the store's answer again, so a refused change springs back.
Item {
    id: root

    required property string title
    property string subtitle: ""
    property bool checked: false
    readonly property alias control: toggle
    signal toggled(bool on)

    Layout.fillWidth: true
    implicitWidth: row.implicitWidth
    implicitHeight: Math.max(44, row.implicitHeight + 16)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 12

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 3
            Text {
                Layout.fillWidth: true
                text: root.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QuorTheme.body
                color: root.enabled ? QuorTheme.primaryStyle : QuorTheme.secondaryStyle
                Accessible.ignored: true
            }
            Text {
                objectName: "switchSubtitle"
                Layout.fillWidth: true
                visible: root.subtitle !== ""
                text: root.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QuorTheme.subheadline
                color: QuorTheme.secondaryStyle
                Accessible.ignored: true
            }
        }
        QuorSwitch {
            id: toggle
            objectName: "settingsSwitch"
            checked: root.checked
            Accessible.name: root.title
            Accessible.description: root.subtitle
            onToggled: {
                const wanted = toggle.checked
                toggle.checked = Qt.binding(() => root.checked)
                root.toggled(wanted)
            }
        }
    }
}
