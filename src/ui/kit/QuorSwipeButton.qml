pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit

// One button revealed by a row's swipe (QuorSwipeRow): a symbol, when it has one, over its title
// on a tinted ground.
AbstractButton {
    id: button

    property string iconName: ""
    property color tint: QuorTheme.accent
    // White while it reads on the tint, else the pole that does.
    readonly property color labelColor: QuorKitRules.labelOn(button.tint, "white")
    property real radius: 14

    implicitWidth: 76
    Accessible.name: text

    background: Rectangle {
        radius: button.radius
        color: button.tint
        opacity: button.pressed ? 0.85 : 1
    }
    contentItem: ColumnLayout {
        spacing: 2
        QuorIcon {
            visible: button.iconName !== ""
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: QuorKitRules.symbolSize(QuorTheme.body)
            Layout.preferredHeight: Layout.preferredWidth
            name: button.iconName
            color: button.labelColor
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: button.text
            textFormat: Text.PlainText
            font: QuorKitRules.styledFont(QuorTheme.caption, Font.DemiBold)
            color: button.labelColor
        }
    }

    QuorFocusRing {}
}
