pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit

// The Vidod Urara switch of the routing page: its name at 14 points over a wrapping line that
// says what it does. `checked` is the engine's value; a flip reports the wish through `toggled`
// and the switch then follows the engine again.
Item {
    id: root

    property bool checked: false
    readonly property alias control: toggle
    signal toggled(bool on)

    readonly property string title: "Vidod Urara"
    readonly property string subtitle: "Choose a connected model for each request while keeping the reason visible."

    Layout.fillWidth: true
    implicitWidth: row.implicitWidth
    implicitHeight: Math.max(44, row.implicitHeight)

    // The row fills the item, as in the other settings switch rows, so the switch stays centred
    // beside its text whatever height the text takes.
    RowLayout {
        id: row
        anchors.fill: parent
        spacing: 12

        ColumnLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            Layout.bottomMargin: 8
            spacing: 3
            Text {
                Layout.fillWidth: true
                text: root.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                // 14 of the design's points are pixels at scale 1, never below the readable floor.
                font.pointSize: Math.max(QuorTheme.readablePoints, 14 * 72 / 96)
                color: QuorTheme.primaryStyle
                Accessible.ignored: true
            }
            Text {
                Layout.fillWidth: true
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
            objectName: "smartRoutingSwitch"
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
