pragma ComponentBehavior: Bound
import QtQuick
import Qt.labs.qmlmodels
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
            delegate: DelegateChooser {
                role: "kind"
                DelegateChoice {
                    roleValue: MarkdownBlockModel.Paragraph
                    MarkdownText {
                        required property string styledText
                        objectName: "paragraphBlock"
                        width: blockColumn.width
                        html: styledText
                        color: root.foreground
                    }
                }
                DelegateChoice {
                    roleValue: MarkdownBlockModel.Heading
                    Item {
                        id: heading
                        required property string styledText
                        required property int level
                        objectName: "headingBlock"
                        readonly property real topInset: heading.level <= 2 ? 2 : 0
                        width: blockColumn.width
                        implicitHeight: heading.topInset + headingText.implicitHeight
                        height: implicitHeight
                        MarkdownText {
                            id: headingText
                            y: heading.topInset
                            width: heading.width
                            html: heading.styledText
                            lineSpacingExtra: 2
                            color: root.foreground
                            font: heading.level === 1 ? QuorKitRules.styledFont(QuorTheme.title3, Font.Bold)
                                  : heading.level === 2 ? QuorTheme.headline
                                  : QuorKitRules.styledFont(QuorTheme.subheadline, Font.DemiBold)
                        }
                    }
                }
                DelegateChoice {
                    roleValue: MarkdownBlockModel.UnorderedList
                    MarkdownList {
                        required styledItems
                        required itemKeys
                        objectName: "unorderedListBlock"
                        width: blockColumn.width
                        ordered: false
                    }
                }
                DelegateChoice {
                    roleValue: MarkdownBlockModel.OrderedList
                    MarkdownList {
                        required styledItems
                        required itemKeys
                        required badges
                        objectName: "orderedListBlock"
                        width: blockColumn.width
                        ordered: true
                    }
                }
                DelegateChoice {
                    roleValue: MarkdownBlockModel.Code
                    CodeBlockView {
                        required property string text
                        required language
                        objectName: "codeBlock"
                        width: blockColumn.width
                        code: text
                    }
                }
                DelegateChoice {
                    roleValue: MarkdownBlockModel.Quote
                    MarkdownQuote {
                        required property string styledText
                        objectName: "quoteBlock"
                        width: blockColumn.width
                        html: styledText
                    }
                }
                DelegateChoice {
                    roleValue: MarkdownBlockModel.Divider
                    MarkdownDivider {
                        objectName: "dividerBlock"
                        width: blockColumn.width
                    }
                }
                DelegateChoice {
                    roleValue: MarkdownBlockModel.Table
                    MarkdownTable {
                        required styledHeaders
                        required styledRows
                        required rowShaded
                        required columnWidths
                        objectName: "tableBlock"
                        width: blockColumn.width
                    }
                }
            }
        }
    }
}
