pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit
import Quorspan.Chat

// A table: the header row, then the body rows (the first, third … shaded), every column as wide
// as the block model measured it. A table wider than the reply scrolls sideways on its own,
// without indicators; the card around it is clipped to its rounded outline.
Item {
    id: root

    property var styledHeaders: []
    property var plainHeaders: []
    property var styledRows: []
    property var plainRows: []
    property var rowShaded: []
    property var columnWidths: []

    readonly property real tableWidth: root.columnWidths.reduce((sum, w) => sum + w, 0)
    readonly property color bodyText: Qt.rgba(QuorTheme.assistantBubbleForeground.r, QuorTheme.assistantBubbleForeground.g, QuorTheme.assistantBubbleForeground.b, QuorTheme.assistantBubbleForeground.a * 0.88)

    implicitHeight: table.implicitHeight
    Accessible.role: Accessible.Table
    Accessible.name: "Table"

    RoundedClip {
        id: card
        anchors.fill: parent
        radius: 12

        Rectangle {
            anchors.fill: parent
            color: Qt.rgba(QuorTheme.chipFill.r, QuorTheme.chipFill.g, QuorTheme.chipFill.b, QuorTheme.chipFill.a * 0.46)
        }
        Flickable {
            id: scroller
            objectName: "tableScroller"
            anchors.fill: parent
            contentWidth: root.tableWidth
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentWidth > width

            SidewaysWheel {
                flickable: scroller
            }
            Column {
                id: table
                Repeater {
                    model: 1 + root.styledRows.length
                    delegate: Item {
                        id: tableRow
                        required property int index
                        readonly property bool header: tableRow.index === 0
                        readonly property bool shaded: !tableRow.header && root.rowShaded[tableRow.index - 1] === true
                        readonly property var cells: tableRow.header ? root.styledHeaders : root.styledRows[tableRow.index - 1]
                        readonly property var plainCells: tableRow.header ? root.plainHeaders : root.plainRows[tableRow.index - 1]
                        objectName: tableRow.header ? "tableHeaderRow" : "tableBodyRow"
                        width: root.tableWidth
                        height: cellRow.height

                        // Every cell of a row has the row's background, so it is drawn once.
                        Rectangle {
                            objectName: "rowShade"
                            anchors.fill: parent
                            visible: tableRow.header || tableRow.shaded
                            color: tableRow.header ? Qt.rgba(QuorTheme.accent.r, QuorTheme.accent.g, QuorTheme.accent.b, QuorTheme.accent.a * 0.12)
                                                   : Qt.rgba(QuorTheme.chipFill.r, QuorTheme.chipFill.g, QuorTheme.chipFill.b, QuorTheme.chipFill.a * 0.58)
                        }
                        Row {
                            id: cellRow
                            Repeater {
                                model: root.columnWidths.length
                                delegate: Item {
                                    id: cell
                                    required property int index
                                    objectName: "tableCell"
                                    width: root.columnWidths[cell.index]
                                    implicitHeight: cellText.implicitHeight + 2 * cellText.y
                                    height: implicitHeight
                                    MarkdownText {
                                        id: cellText
                                        x: 10
                                        y: tableRow.header ? 9 : 10
                                        width: cell.width - 20
                                        html: tableRow.cells ? (tableRow.cells[cell.index] ?? "") : ""
                                        accessibleText: tableRow.plainCells ? (tableRow.plainCells[cell.index] ?? "") : ""
                                        lineSpacingExtra: 2
                                        font: QuorKitRules.styledFont(QuorTheme.caption, tableRow.header ? Font.Bold : Font.Normal)
                                        color: tableRow.header ? QuorTheme.assistantBubbleForeground : root.bodyText
                                    }
                                }
                            }
                        }
                        // Every row's rule over its bottom edge, the header's and the last one's too.
                        Rectangle {
                            y: tableRow.height - height
                            width: tableRow.width
                            height: 0.5
                            color: Qt.rgba(QuorTheme.separator.r, QuorTheme.separator.g, QuorTheme.separator.b, QuorTheme.separator.a * 0.72)
                        }
                    }
                }
            }
        }
    }
    // The outline just inside the card's edge.
    Rectangle {
        anchors.fill: parent
        radius: 12
        color: "transparent"
        border.width: 0.75
        border.color: Qt.rgba(QuorTheme.separator.r, QuorTheme.separator.g, QuorTheme.separator.b, QuorTheme.separator.a * 0.9)
    }
}
