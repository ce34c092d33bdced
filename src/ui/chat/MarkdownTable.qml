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
    property var headerForms: []
    property var rowForms: []
    readonly property real radius: 12
    // The link under the pointer in any cell; empty when none.
    property string hoveredLink: ""

    readonly property real tableWidth: root.columnWidths.reduce((sum, w) => sum + w, 0)
    readonly property color bodyText: Qt.rgba(QuorTheme.assistantBubbleForeground.r, QuorTheme.assistantBubbleForeground.g, QuorTheme.assistantBubbleForeground.b, QuorTheme.assistantBubbleForeground.a * 0.88)

    implicitHeight: table.implicitHeight
    Accessible.role: Accessible.Table
    Accessible.name: "Table"

    // The card clips to its rectangle; the only things that reach its rounded corners, the card's
    // fill and the header's and last row's shades, are rounded themselves. Nothing here needs an
    // offscreen layer.
    Item {
        id: card
        anchors.fill: parent
        clip: true

        Rectangle {
            anchors.fill: parent
            radius: root.radius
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
                        readonly property bool lastRow: tableRow.index === root.styledRows.length
                        readonly property bool shaded: !tableRow.header && root.rowShaded[tableRow.index - 1] === true
                        readonly property var cells: tableRow.header ? root.styledHeaders : root.styledRows[tableRow.index - 1]
                        readonly property var plainCells: tableRow.header ? root.plainHeaders : root.plainRows[tableRow.index - 1]
                        readonly property var forms: (tableRow.header ? root.headerForms : root.rowForms[tableRow.index - 1]) ?? []
                        objectName: tableRow.header ? "tableHeaderRow" : "tableBodyRow"
                        width: root.tableWidth
                        height: cellRow.height

                        // Every cell of a row has the row's background, so it is drawn once. It
                        // stays with the card as the cells scroll (the same band: a scrolled table
                        // is wider than the card), so a row at the card's top or bottom edge
                        // rounds its corners with the card's: a card-sized rounded rectangle, cut
                        // to the row.
                        Item {
                            id: shade
                            objectName: "rowShade"
                            x: scroller.contentX
                            width: Math.min(scroller.width, root.tableWidth)
                            height: tableRow.height
                            visible: tableRow.header || tableRow.shaded
                            clip: tableRow.header || tableRow.lastRow
                            Rectangle {
                                // Past the cut on the sides that are not at the card's edge.
                                readonly property real above: shade.clip && !tableRow.header ? 2 * root.radius : 0
                                readonly property real below: shade.clip && !tableRow.lastRow ? 2 * root.radius : 0
                                y: -above
                                width: shade.clip ? scroller.width : shade.width
                                height: tableRow.height + above + below
                                radius: shade.clip ? root.radius : 0
                                color: tableRow.header ? Qt.rgba(QuorTheme.accent.r, QuorTheme.accent.g, QuorTheme.accent.b, QuorTheme.accent.a * 0.12)
                                                       : Qt.rgba(QuorTheme.chipFill.r, QuorTheme.chipFill.g, QuorTheme.chipFill.b, QuorTheme.chipFill.a * 0.58)
                            }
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
                                    // A plain cell is plain text: no HTML to parse, no
                                    // document; rich text only where the cell has styling.
                                    // Only cells with links tint them and tell the table's
                                    // pointer about them: one pointer handler a table.
                                    Text {
                                        id: cellText
                                        objectName: "tableCellText"
                                        readonly property int form: tableRow.forms[cell.index] ?? MarkdownBlockModel.StyledCell
                                        readonly property string words: tableRow.plainCells ? (tableRow.plainCells[cell.index] ?? "") : ""
                                        x: 10
                                        y: tableRow.header ? 9 : 10
                                        width: cell.width - 20
                                        // As for every styled text of a reply: never 0 high, so a
                                        // rich text's layout is made once (see MarkdownText). Rich
                                        // text leaves the extra leading off its last line; a plain
                                        // cell does the same, so the two kinds line up in a row.
                                        height: Math.max(1, implicitHeight - (cellText.textFormat === Text.PlainText ? cellText.extraLeading : 0))
                                        readonly property real extraLeading: 2
                                        textFormat: cellText.form === MarkdownBlockModel.PlainCell ? Text.PlainText : Text.RichText
                                        text: cellText.form === MarkdownBlockModel.PlainCell ? cellText.words
                                              : cellText.form === MarkdownBlockModel.LinkedCell ? MarkdownBlockStyle.tintLinks(tableRow.cells[cell.index] ?? "", cellText.linkColor)
                                              : (tableRow.cells ? (tableRow.cells[cell.index] ?? "") : "")
                                        wrapMode: Text.Wrap
                                        font: QuorKitRules.styledFont(QuorTheme.caption, tableRow.header ? Font.Bold : Font.Normal)
                                        color: tableRow.header ? QuorTheme.assistantBubbleForeground : root.bodyText
                                        linkColor: QuorTheme.accent
                                        lineHeightMode: Text.FixedHeight
                                        lineHeight: MarkdownBlockStyle.lineHeight(cellText.font, cellText.extraLeading)
                                        onLinkActivated: link => LinkOpener.open(link)
                                        onLinkHovered: link => root.hoveredLink = link
                                        Accessible.role: Accessible.StaticText
                                        Accessible.name: cellText.words
                                    }
                                }
                            }
                        }
                        // Every row's rule over its bottom edge, the header's and the last one's
                        // too, with the card like the shade; the last one's ends stop short of
                        // the card's rounded corners, under the outline.
                        Rectangle {
                            readonly property real inset: tableRow.lastRow ? root.radius * 0.75 : 0
                            x: scroller.contentX + inset
                            y: tableRow.height - height
                            width: Math.min(scroller.width, root.tableWidth) - 2 * inset
                            height: 0.5
                            color: Qt.rgba(QuorTheme.separator.r, QuorTheme.separator.g, QuorTheme.separator.b, QuorTheme.separator.a * 0.72)
                        }
                    }
                }
            }
        }
    }
    // The pointer over a link is a hand, as over any other link of a reply.
    HoverHandler {
        cursorShape: root.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
    // The outline just inside the card's edge.
    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: "transparent"
        border.width: 0.75
        border.color: Qt.rgba(QuorTheme.separator.r, QuorTheme.separator.g, QuorTheme.separator.b, QuorTheme.separator.a * 0.9)
    }
}
