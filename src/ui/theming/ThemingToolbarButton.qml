pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorspan.Kit

// A text button of an editor page's toolbar; the confirming one is semibold.
Button {
    id: root

    property bool confirming: false

    flat: true
    font: QuorKitRules.styledFont(QuorTheme.body, root.confirming ? Font.DemiBold : Font.Normal)
    palette.buttonText: QuorTheme.runtime.accent
    Accessible.name: root.text
}
