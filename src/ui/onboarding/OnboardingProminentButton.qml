import QtQuick
import QtQuick.Controls
import Quorspan.Kit

// First run's prominent button: large, filled with the theme's accent, dimmed while disabled.
Button {
    id: root

    font: QuorKitRules.styledFont(QuorTheme.body, Font.DemiBold)
    topPadding: 10
    bottomPadding: 10
    leftPadding: 18
    rightPadding: 18
    Accessible.name: text

    background: Rectangle {
        objectName: "prominentButtonFill"
        radius: 8
        color: QuorTheme.runtime.accent
        opacity: !root.enabled ? 0.4 : (root.down ? 0.82 : 1)
        border.width: root.visualFocus ? 2 : 0
        border.color: QuorTheme.primaryStyle
    }
    contentItem: Text {
        text: root.text
        font: root.font
        objectName: "prominentButtonText"
        // The theme's text-on-accent, deepened or lightened where it would not read on the fill.
        color: QuorKitRules.readableOn(QuorTheme.accentOnAccent, QuorTheme.runtime.accent)
        opacity: root.enabled ? 1 : 0.7
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
}
