import QtQuick
import Quorspan.Kit
import Quorspan.Onboarding

// The first-run cards' ground: chip fill over the chat background, a thin separator border
// drawn inside the edge.
Rectangle {
    property real cornerRadius: 14

    radius: cornerRadius
    color: fill.color
    border.width: 0.8
    border.color: QuorTheme.separator

    QuorLayeredColor {
        id: fill
        role: ThemeRole.ChipFill
        base: ThemeRole.ChatBackground
    }
}
