pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorspan.Kit

// The small indeterminate progress indicator of replies and tool chips, in one tint.
BusyIndicator {
    id: root
    property color tint: QuorTheme.secondaryLabel
    implicitWidth: 12
    implicitHeight: 12
    padding: 0
    running: visible
    palette.dark: root.tint
}
