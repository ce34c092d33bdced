pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit

// The Vidod Urara switch with its readiness caption. `readinessLabel` left undefined shows the
// default caption; an empty text shows an empty one. A flip is reported through `switched`; the
// caller owns the value.
RowLayout {
    id: root

    property bool isOn: false
    property var readinessLabel
    readonly property string caption: root.readinessLabel === undefined || root.readinessLabel === null
                                      ? "Best connected model per request" : String(root.readinessLabel)

    signal switched(bool on)

    spacing: 8

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        Text {
            Layout.fillWidth: true
            text: "Vidod Urara"
            textFormat: Text.PlainText
            font: QuorTheme.body
            color: QuorTheme.primaryStyle
        }
        Text {
            objectName: "smartRoutingCaption"
            Layout.fillWidth: true
            text: root.caption
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font: QuorTheme.caption
            color: QuorTheme.secondaryStyle
        }
    }
    QuorSwitch {
        id: toggle
        objectName: "smartRoutingSwitch"
        checked: root.isOn
        Accessible.name: "Vidod Urara"
        Accessible.description: root.caption
        onToggled: {
            root.switched(toggle.checked)
            toggle.checked = Qt.binding(() => root.isOn)
        }
    }
}
