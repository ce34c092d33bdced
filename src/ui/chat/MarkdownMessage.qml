pragma ComponentBehavior: Bound
import QtQuick
import Qt.labs.qmlmodels
import Quorspan.Kit
import Quorspan.Chat

// A reply's text. While it streams: the text exactly as it arrives (markup visible), never
// parsed, with the cursor at its bottom right. Afterwards: the reply's blocks, one under the
// other.
// While streaming, a refresh lays out only what changed (StreamingTextForm).
//
// When a reply finishes streaming, only the blocks that cover the part of it on screen (in
// `viewport`, the transcript) are built at once; the others follow a few at a time, standing in
// meanwhile as their estimated heights. A reply shown already finished builds every block.
Item {
    id: root

    required property string text
    required property bool streaming
    // The finished reply's blocks (a MarkdownBlockModel); null while streaming.
    property var blocks: null
    property color foreground: QuorTheme.assistantBubbleForeground
    // The item whose bounds are what is on screen; null: the window.
    property Item viewport: null
    // Every block of the finished reply has its view (always true while streaming).
    readonly property bool complete: root.streaming || range.complete

    // The reply streamed here, so its blocks come in as described above.
    property bool streamedHere: false
    // The streaming form's height at the last refresh.
    property real streamedHeight: 0

    implicitHeight: root.streaming ? streamingForm.implicitHeight : blockColumn.implicitHeight
    onStreamingChanged: {
        if (root.streaming) {
            root.streamedHere = true
            Qt.callLater(root.showStreamed)
        } else {
            dropPieces.restart()
        }
    }
    onTextChanged: if (root.streaming) Qt.callLater(root.showStreamed)
    Component.onCompleted: {
        if (root.streaming)
            root.streamedHere = true
        // From here on the pieces follow the text through showStreamed.
        streamingForm.text = root.streaming ? root.text : ""
    }

    // A refresh reaches the pieces on the next turn of the event loop, still ahead of the frame
    // that draws it, and several refreshes in one turn are laid out once. A reply whose last
    // refresh and end come in the same turn (one read all at once) never lays out raw text that
    // no frame would show.
    function showStreamed() {
        if (root.streaming)
            streamingForm.text = root.text
    }
    // The pieces of a finished reply go a moment after its switch to Markdown, not in the frame
    // that shows the switch.
    Timer {
        id: dropPieces
        interval: 250
        onTriggered: if (!root.streaming) streamingForm.text = ""
    }

    StreamingTextForm {
        id: streamingForm
        visible: root.streaming
        streaming: root.streaming
        // The text the item is made with, laid out as it is made so that it has its height at
        // once; the assignment when the reply is complete replaces this binding.
        text: root.streaming ? root.text : ""
        width: root.width
        foreground: root.foreground
        lineHeight: Math.ceil(fontMetrics.lineSpacing + 3)
        onImplicitHeightChanged: if (root.streaming) root.streamedHeight = implicitHeight
    }
    FontMetrics {
        id: fontMetrics
        font: QuorTheme.body
    }

    MarkdownBlockRange {
        id: range
        blocks: root.streaming ? null : root.blocks
        width: blockColumn.width
        lineHeight: MarkdownBlockStyle.lineHeight(QuorTheme.body, 3)
        characterWidth: fontMetrics.averageCharacterWidth
        spacing: blockColumn.spacing
        onBlocksChanged: {
            if (!range.blocks)
                return
            if (!root.streamedHere) {
                range.showAll()
                return
            }
            // What part of the reply is on screen: from its top down to the viewport's bottom, or
            // (when its end is in view, as while following it) the viewport's height up from its end.
            const view = root.viewport ? root.viewport : (root.Window.window ? root.Window.window.contentItem : null)
            if (!view) {
                range.showAll()
                return
            }
            const top = root.mapFromItem(view, 0, 0).y
            const bottom = top + view.height
            const endInView = bottom >= root.streamedHeight - 1
            // The estimates come from the words the blocks show, so a small margin covers them.
            const margin = 0.1 * view.height + 40
            range.showCovering(endInView ? view.height + margin : Math.max(0, bottom) + margin, endInView)
        }
    }
    // The blocks not built yet, a few more each frame, and never more than half a frame's time.
    Timer {
        interval: 16
        repeat: true
        running: !root.streaming && range.count > 0 && !range.complete
        onTriggered: range.grow(6)
    }

    Column {
        id: blockColumn
        objectName: "blockColumn"
        visible: !root.streaming
        width: root.width
        spacing: 14
        Item {
            objectName: "blocksAbove"
            visible: range.first > 0
            width: blockColumn.width
            height: range.heightAbove
            Accessible.ignored: true
        }
        Repeater {
            model: range
            delegate: DelegateChooser {
                role: "kind"
                DelegateChoice {
                    roleValue: MarkdownBlockModel.Paragraph
                    MarkdownText {
                        required property string styledText
                        required property string plainText
                        objectName: "paragraphBlock"
                        width: blockColumn.width
                        html: styledText
                        accessibleText: plainText
                        color: root.foreground
                    }
                }
                DelegateChoice {
                    roleValue: MarkdownBlockModel.Heading
                    Item {
                        id: heading
                        required property string styledText
                        required property string plainText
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
                            accessibleText: heading.plainText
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
                        required plainItems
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
                        required plainItems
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
                        required property string plainText
                        objectName: "quoteBlock"
                        width: blockColumn.width
                        html: styledText
                        plain: plainText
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
                        required plainHeaders
                        required styledRows
                        required plainRows
                        required rowShaded
                        required columnWidths
                        objectName: "tableBlock"
                        width: blockColumn.width
                    }
                }
            }
        }
        Item {
            objectName: "blocksBelow"
            visible: range.count > range.last
            width: blockColumn.width
            height: range.heightBelow
            Accessible.ignored: true
        }
    }
}
