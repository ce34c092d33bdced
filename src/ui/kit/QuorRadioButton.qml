pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit

// One choice of an inline picker: its title at the leading edge and, when chosen, a checkmark in
// the accent at the trailing edge (read at a control part's contrast on `surface`), the whole row
// a target. `checked` follows what the owner binds; a click reports through `clicked` and the
// owner's binding decides again.
RadioButton {
    id: control

    property color surface: QuorTheme.runtime.chatBackground
    readonly property color checkmarkColor: QuorKitRules.readableOn(QuorTheme.runtime.accent, control.surface, 3)

    implicitHeight: 40
    font: QuorTheme.body
    Accessible.name: control.text
    indicator: null
    contentItem: RowLayout {
        spacing: 12
        Text {
            objectName: "radioTitle"
            Layout.fillWidth: true
            text: control.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: control.font
            color: QuorTheme.primaryStyle
            Accessible.ignored: true
        }
        QuorIcon {
            objectName: "radioCheckmark"
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16
            visible: control.checked
            name: "checkmark"
            color: control.checkmarkColor
        }
    }
    background: Rectangle {
        color: control.down ? QuorTheme.chipFill : "transparent"
        radius: 6
    }

    QuorFocusRing {}
}
