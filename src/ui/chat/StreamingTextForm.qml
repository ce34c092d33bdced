pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit
import Quorspan.Chat

// A streaming reply's text exactly as it arrives, with the cursor at its bottom right.
//
// A refresh lays out only what changed: the text is cut into pieces at its line feeds
// (StreamingTextModel), each piece its own plain text item; the pieces before the last are
// final and stay laid out while the tail grows. Stacked, they show what one item with the whole
// text would. Only the pieces on screen or within a quarter screen of it have items
// (StreamingPieceWindow); the others are measured once and hold their place.
Item {
    id: streamingForm
    objectName: "streamingText"

    // The text the pieces show; the reply sets it on each refresh, or names the model row whose
    // text they follow.
    property alias text: streamedPieces.text
    property alias source: streamedPieces.source
    property alias sourceRow: streamedPieces.sourceRow
    property bool streaming: false
    // The pieces are on screen: while streaming, and until a finished reply's blocks replace them.
    property bool shown: streaming
    property color foreground: QuorTheme.assistantBubbleForeground
    property real lineHeight: 0

    implicitHeight: Math.max(pieces.implicitHeight, cursor.height)

    // The item whose bounds are on screen (the transcript); null: every piece has an item.
    property Item viewport: null
    // The part of the form on screen and a quarter screen either side, in its own coordinates.
    // Pieces outside it keep their place and height but have no item: the window draws, keeps
    // buffers for and walks what can be seen rather than every piece of a reply that grows for
    // minutes. The margin is small on purpose: an item clipped out of view is still drawn at every
    // frame (its glyphs are set up and clipped by the rasterizer), and a whole screen of them above
    // a following view cost a few points of a core while a reply streams.
    readonly property alias shownFrom: shownPieces.shownFrom
    readonly property alias shownTo: shownPieces.shownTo
    function measureShown() {
        const view = streamingForm.viewport
        if (!view) {
            shownPieces.setShown(-Infinity, Infinity)
            return
        }
        // A finished reply shows its blocks: its pieces need no items until they are dropped.
        if (!streamingForm.shown) {
            shownPieces.setShown(-Infinity, -Infinity)
            return
        }
        const top = streamingForm.mapFromItem(view, 0, 0).y
        shownPieces.setShown(top - view.height / 4, top + view.height * 5 / 4)
    }
    onShownChanged: measureShown()
    onViewportChanged: measureShown()
    onImplicitHeightChanged: measureShown()
    Connections {
        target: streamingForm.viewport
        function onContentYChanged() { streamingForm.measureShown() }
        function onHeightChanged() { streamingForm.measureShown() }
        function onContentHeightChanged() { streamingForm.measureShown() }
    }

    StreamingTextModel {
        id: streamedPieces
    }
    // The pieces near the screen, each measured where the stack puts it.
    StreamingPieceWindow {
        id: shownPieces
        pieces: streamedPieces
        width: pieces.width
        font: QuorTheme.body
        lineHeight: streamingForm.lineHeight
    }
    Item {
        id: pieces
        objectName: "streamingPieces"
        width: parent.width - cursor.width - 1
        implicitHeight: shownPieces.contentHeight
        Repeater {
            model: shownPieces
            delegate: Text {
                id: words
                required property string piece
                required property bool spaced
                required property real pieceY
                required property bool tail
                objectName: words.tail ? "streamingTailText" : "streamingSettledText"
                // Text items are not exposed on their own: readers (and the desktop journeys) need the words.
                Accessible.role: Accessible.StaticText
                Accessible.name: words.piece
                text: words.piece
                y: words.pieceY
                width: pieces.width
                // The blank line that separates it from the piece before.
                topPadding: words.spaced ? streamingForm.lineHeight : 0
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                lineHeightMode: Text.FixedHeight
                lineHeight: streamingForm.lineHeight
                font: QuorTheme.body
                color: streamingForm.foreground
            }
        }
    }
    // Beside the text, level with its bottom edge.
    StreamingCursor {
        id: cursor
        objectName: "streamingCursor"
        x: shownPieces.widestLine + 1
        y: streamingForm.implicitHeight - height
        visible: streamingForm.streaming
    }
}
