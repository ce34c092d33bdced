pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quorspan.Kit

// The rounded group that holds one section's rows on a settings list page, filled with the
// theme's chip colour over the page background.
Rectangle {
    id: card

    default property alias content: rows.data
    property real rowSpacing: 0

    Layout.fillWidth: true
    implicitHeight: rows.implicitHeight + 16
    radius: 10
    color: fill.color

    QuorLayeredColor {
        id: fill
        role: ThemeRole.ChipFill
        base: ThemeRole.ChatBackground
    }
    ColumnLayout {
        id: rows
        x: 14
        y: 8
        width: card.width - 28
        spacing: card.rowSpacing
    }
    SettingsRowHairlines {
        column: rows
    }
}
