pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit

// The hairlines between the rows of one settings group: one above every shown row but the first,
// across the column from its leading edge. Declared beside the column, in the same parent.
Item {
    id: root

    required property Item column

    x: root.column.x
    y: root.column.y
    width: root.column.width
    height: root.column.height
    // The tops of the shown rows after the first (items of no height, such as a Repeater, are no
    // rows).
    readonly property var positions: {
        const tops = []
        const shown = root.column ? root.column.visibleChildren : []
        let rows = 0
        for (let i = 0; i < shown.length; ++i) {
            const child = shown[i]
            if (child.height <= 0)
                continue
            if (rows++ > 0)
                tops.push(child.y)
        }
        return tops
    }

    Repeater {
        model: root.positions
        delegate: Rectangle {
            required property real modelData
            objectName: "settingsRowHairline"
            y: modelData
            width: root.width
            height: 0.5
            color: QuorTheme.runtime.separator
        }
    }
}
