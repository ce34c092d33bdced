pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit

// One built-in tool's switch: its symbol in the theme's accent, the title over a short caption,
// the switch at the trailing end. The switch shows what the engine stores; a click reports the
// wish and the switch then follows the store again. Disabled, it still shows its value (the
// owner dims the whole section).
Item {
    id: root

    required property string toolKey
    required property string title
    required property string subtitle
    required property string systemImage
    required property bool on
    readonly property alias control: toggle

    signal toggled(string toolKey, bool on)

    Layout.fillWidth: true
    implicitWidth: row.implicitWidth
    implicitHeight: Math.max(44, row.implicitHeight + 16)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 12

        QuorIcon {
            objectName: "toolSymbol"
            Layout.preferredWidth: 18
            Layout.preferredHeight: 18
            Layout.alignment: Qt.AlignVCenter
            name: root.systemImage
            color: QuorTheme.runtime.accent
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: root.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QuorTheme.body
                color: QuorTheme.primaryStyle
                Accessible.ignored: true
            }
            Text {
                Layout.fillWidth: true
                text: root.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QuorTheme.caption
                color: QuorTheme.secondaryStyle
                Accessible.ignored: true
            }
        }
        QuorSwitch {
            id: toggle
            objectName: "toolSwitch"
            checked: root.on
            Accessible.name: root.title
            Accessible.description: root.subtitle
            onToggled: {
                const wanted = toggle.checked
                toggle.checked = Qt.binding(() => root.on)
                root.toggled(root.toolKey, wanted)
            }
        }
    }
}
