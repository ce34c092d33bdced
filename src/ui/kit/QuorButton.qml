pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorspan.Kit

// The kit's text button: plain, prominent (the primary action's fill, for "Done" and the like) or
// destructive (red). Its text always reads at body contrast on `surface`, what it is drawn on; a
// disabled button is drawn dimmed as a whole, so it looks disabled whatever its kind.
Button {
    id: control

    enum Kind { Plain, Prominent, Destructive }
    property int kind: QuorButton.Plain
    property color surface: QuorTheme.runtime.chatBackground
    // Flat buttons in a list start their text at the leading edge.
    property int textAlignment: Text.AlignHCenter
    readonly property var style: QuorKitRules.buttonStyle(control.kind, control.flat, control.enabled, control.down,
        control.surface, QuorTheme.primaryStyle, QuorTheme.chipFill, QuorTheme.primaryActionFill,
        QuorTheme.primaryActionForeground, QuorTheme.danger)

    font: control.kind === QuorButton.Prominent ? QuorKitRules.styledFont(QuorTheme.body, Font.DemiBold) : QuorTheme.body
    opacity: control.style.opacity
    Accessible.name: control.text

    contentItem: Text {
        objectName: "buttonText"
        text: control.text
        textFormat: Text.PlainText
        font: control.font
        color: control.style.text
        horizontalAlignment: control.textAlignment
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        Accessible.ignored: true
    }
    background: Rectangle {
        objectName: "buttonFill"
        implicitWidth: 72
        implicitHeight: 34
        radius: 8
        visible: control.style.hasFill
        color: control.style.fill
    }

    QuorFocusRing {}
}
