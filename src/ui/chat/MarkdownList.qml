pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit
import Quorspan.Chat

// A list: one row per item, its marker beside the item's first line. Ordered lists count 1 … n
// whatever numbers the text wrote, in accent badges; unordered ones show an accent dot in the
// same 20-point column. Markers are hidden from readers.
Column {
    id: root

    property var styledItems: []
    property var plainItems: []
    property var itemKeys: []
    property var badges: []
    property bool ordered: false

    spacing: 9

    Repeater {
        model: root.styledItems.length
        delegate: Item {
            id: row
            required property int index
            width: root.width
            implicitHeight: Math.max(itemText.implicitHeight, marker.y + marker.height)

            // Sits on the item's first baseline: centred on the first line.
            Item {
                id: marker
                objectName: "listMarker"
                Accessible.ignored: true
                width: 20
                height: 20
                y: Math.max(0, (itemText.lineHeight - height) / 2)

                Rectangle {
                    objectName: "listBadge"
                    visible: root.ordered
                    anchors.fill: parent
                    radius: 10
                    color: QuorTheme.accent
                    Text {
                        anchors.centerIn: parent
                        text: root.ordered ? String(root.badges[row.index]) : ""
                        font: QuorKitRules.styledFont(QuorTheme.caption2, Font.Bold)
                        // The theme's own label colour while it reads on the badge's fill.
                        color: QuorKitRules.labelOn(QuorTheme.accent, QuorTheme.accentOnAccent)
                    }
                }
                Rectangle {
                    objectName: "listBullet"
                    visible: !root.ordered
                    anchors.centerIn: parent
                    width: 6
                    height: 6
                    radius: 3
                    color: QuorTheme.accent
                }
            }
            MarkdownText {
                id: itemText
                x: marker.width + 9
                width: row.width - x
                html: root.styledItems[row.index]
                accessibleText: root.plainItems[row.index] ?? ""
            }
        }
    }
}
