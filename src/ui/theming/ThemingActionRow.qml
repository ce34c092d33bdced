pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit

// A full-width button row of an editor section: accent text (danger when destructive), an
// optional leading symbol.
AbstractButton {
    id: root

    property string iconName: ""
    property bool destructive: false

    Layout.fillWidth: true
    implicitHeight: 34
    hoverEnabled: true
    opacity: root.enabled ? 1 : 0.45
    Accessible.role: Accessible.Button
    Accessible.name: root.text
    QuorFocusRing {}
    background: Rectangle {
        radius: 6
        color: root.hovered ? Qt.alpha(QuorTheme.primaryStyle, 0.05) : "transparent"
    }
    contentItem: RowLayout {
        spacing: 8
        QuorIcon {
            visible: root.iconName !== ""
            implicitWidth: 18
            implicitHeight: 18
            name: root.iconName
            color: label.color
        }
        Text {
            id: label
            Layout.fillWidth: true
            text: root.text
            textFormat: Text.PlainText
            font: QuorTheme.body
            color: root.destructive ? QuorTheme.danger : QuorTheme.runtime.accent
        }
    }
}
