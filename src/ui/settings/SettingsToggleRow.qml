pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit

// A labelled switch bound two ways: the switch shows `checked` and reports a flip through
// `toggled`; the owner stores the value and the binding follows it.
RowLayout {
    id: row

    required property string label
    property bool checked: false

    signal toggled(bool on)

    Layout.fillWidth: true
    Layout.minimumHeight: 40
    spacing: 12

    Text {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        text: row.label
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: QuorTheme.body
        color: QuorTheme.primaryStyle
        Accessible.ignored: true
    }
    QuorSwitch {
        id: toggle
        Layout.alignment: Qt.AlignVCenter
        objectName: "toggle"
        checked: row.checked
        Accessible.name: row.label
        onToggled: {
            row.toggled(toggle.checked)
            toggle.checked = Qt.binding(() => row.checked)
        }
    }
}
