pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit
import Quorspan.Chat

// A reply's text. While it streams: the text exactly as it arrives (markup visible), never
// parsed, with the cursor at its bottom right. Afterwards: the reply's blocks, one under the
// other. A streamed refresh lays out only the tail: the text up to the last paragraph break is
// a settled piece that stays laid out while the tail grows.
Item {
    id: root

    required property string text
    required property bool streaming
    // The finished reply's blocks (a MarkdownBlockModel); null while streaming.
    property var blocks: null
    property color foreground: QuorTheme.assistantBubbleForeground

    implicitHeight: root.streaming ? streamingForm.implicitHeight : blockColumn.implicitHeight

    Item {
        id: streamingForm
        objectName: "streamingText"
        visible: root.streaming
        width: root.width
        implicitHeight: Math.max(settled.visible ? settled.height + tail.height : tail.height, cursor.height)

        // Where the settled part ends: after the last blank line that is followed by more text.
        readonly property int split: {
            if (!root.streaming)
                return 0
            const at = root.text.lastIndexOf("\n\n")
            return at < 0 ? 0 : at + 2
        }

        Text {
            id: settled
            // Text items are not exposed on their own: readers (and the desktop journeys) need the words.
            Accessible.role: Accessible.StaticText
            Accessible.name: settled.text
            objectName: "streamingSettledText"
            visible: streamingForm.split > 0
            width: parent.width - cursor.width - 1
            text: root.text.substring(0, streamingForm.split - 2)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            lineHeightMode: Text.FixedHeight
            lineHeight: Math.ceil(fontMetrics.lineSpacing + 3)
            font: QuorTheme.body
            color: root.foreground
            // The blank line that separated it from the tail.
            height: implicitHeight + (visible ? lineHeight : 0)
        }
        Text {
            id: tail
            // Text items are not exposed on their own: readers (and the desktop journeys) need the words.
            Accessible.role: Accessible.StaticText
            Accessible.name: tail.text
            objectName: "streamingTailText"
            y: settled.visible ? settled.height : 0
            width: parent.width - cursor.width - 1
            text: root.text.substring(streamingForm.split)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            lineHeightMode: Text.FixedHeight
            lineHeight: Math.ceil(fontMetrics.lineSpacing + 3)
            font: QuorTheme.body
            color: root.foreground
        }
        // Beside the text, level with its bottom edge.
        StreamingCursor {
            id: cursor
            x: Math.max(settled.visible ? settled.contentWidth : 0, tail.contentWidth) + 1
            y: streamingForm.implicitHeight - height
            visible: root.streaming
        }
    }
    FontMetrics {
        id: fontMetrics
        font: QuorTheme.body
    }

    Column {
        id: blockColumn
        objectName: "blockColumn"
        visible: !root.streaming
        width: root.width
        spacing: 14
        Repeater {
            model: root.streaming ? null : root.blocks
            // The block delegates of every kind land with reply rendering; until then each block
            // is its text as written.
            delegate: Item {
                id: block
                required property string text
                required property var items
                required property var headers
                required property var rows
                // Lists and tables keep their texts in their own roles.
                readonly property string written: {
                    if (block.text !== "")
                        return block.text
                    if (block.items && block.items.length > 0)
                        return block.items.join("\n")
                    if (block.headers && block.headers.length > 0)
                        return [block.headers].concat(block.rows).map(row => row.join(" | ")).join("\n")
                    return ""
                }
                width: blockColumn.width
                implicitHeight: block.written === "" ? 0 : blockText.implicitHeight
                height: implicitHeight
                Text {
                    id: blockText
                    // Text items are not exposed on their own: readers (and the desktop journeys) need the words.
                    Accessible.role: Accessible.StaticText
                    Accessible.name: blockText.text
                    width: parent.width
                    text: block.written
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    lineHeightMode: Text.FixedHeight
                    lineHeight: Math.ceil(fontMetrics.lineSpacing + 3)
                    font: QuorTheme.body
                    color: root.foreground
                }
            }
        }
    }
}
