pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit
import Quorspan.Chat

// A streaming reply's text exactly as it arrives, with the cursor at its bottom right.
//
// A refresh lays out only what changed: the text is cut into pieces at its line feeds
// (StreamingTextModel), each piece its own plain text item; the pieces before the last are
// final and stay laid out while the tail grows. Stacked, they show what one item with the whole
// text would.
Item {
    id: streamingForm
    objectName: "streamingText"

    // The text the pieces show; the reply sets it on each refresh.
    property alias text: streamedPieces.text
    property bool streaming: false
    property color foreground: QuorTheme.assistantBubbleForeground
    property real lineHeight: 0

    implicitHeight: Math.max(pieces.implicitHeight, cursor.height)

    // The item whose bounds are on screen (the transcript); null: every piece is drawn.
    property Item viewport: null
    // The part of the form within a screen of what is on screen, in its own coordinates. Pieces
    // outside it keep their place and height but leave the scene: the window draws, and keeps
    // buffers for, what can be seen rather than every piece of a reply that grows for minutes.
    property real shownFrom: -Infinity
    property real shownTo: Infinity
    function measureShown() {
        const view = streamingForm.viewport
        if (!view || !streamingForm.streaming) {
            streamingForm.shownFrom = -Infinity
            streamingForm.shownTo = Infinity
            return
        }
        const top = streamingForm.mapFromItem(view, 0, 0).y
        streamingForm.shownFrom = top - view.height
        streamingForm.shownTo = top + 2 * view.height
    }
    onStreamingChanged: measureShown()
    onViewportChanged: measureShown()
    onImplicitHeightChanged: measureShown()
    Connections {
        target: streamingForm.viewport
        function onContentYChanged() { streamingForm.measureShown() }
        function onHeightChanged() { streamingForm.measureShown() }
        function onContentHeightChanged() { streamingForm.measureShown() }
    }

    // The widest line of the settled pieces: they never change, so it is measured again only
    // when one settles or the width changes.
    property real settledWidth: 0
    property real tailWidth: 0
    function measureSettled() {
        let widest = 0
        for (let i = 0; i < pieceRepeater.count - 1; ++i) {
            const piece = pieceRepeater.itemAt(i)
            if (piece)
                widest = Math.max(widest, piece.contentWidth)
        }
        streamingForm.settledWidth = widest
    }

    StreamingTextModel {
        id: streamedPieces
    }
    Column {
        id: pieces
        objectName: "streamingPieces"
        width: parent.width - cursor.width - 1
        Repeater {
            id: pieceRepeater
            model: streamedPieces
            onCountChanged: Qt.callLater(streamingForm.measureSettled)
            delegate: Item {
                id: piece
                required property int index
                required property string text
                required property bool spaced
                readonly property bool isTail: piece.index === pieceRepeater.count - 1
                readonly property alias contentWidth: words.contentWidth
                width: pieces.width
                height: words.implicitHeight
                Text {
                    id: words
                    objectName: piece.isTail ? "streamingTailText" : "streamingSettledText"
                    visible: piece.y + piece.height >= streamingForm.shownFrom && piece.y <= streamingForm.shownTo
                    // Text items are not exposed on their own: readers (and the desktop journeys) need the words.
                    Accessible.role: Accessible.StaticText
                    Accessible.name: words.text
                    width: piece.width
                    text: piece.text
                    // The blank line that separates it from the piece before.
                    topPadding: piece.spaced ? words.lineHeight : 0
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    lineHeightMode: Text.FixedHeight
                    lineHeight: streamingForm.lineHeight
                    font: QuorTheme.body
                    color: streamingForm.foreground
                    onContentWidthChanged: {
                        if (piece.isTail)
                            streamingForm.tailWidth = words.contentWidth
                        else
                            Qt.callLater(streamingForm.measureSettled)
                    }
                }
                onIsTailChanged: if (piece.isTail) streamingForm.tailWidth = words.contentWidth
                Component.onCompleted: if (piece.isTail) streamingForm.tailWidth = words.contentWidth
            }
        }
    }
    // Beside the text, level with its bottom edge.
    StreamingCursor {
        id: cursor
        objectName: "streamingCursor"
        x: Math.max(streamingForm.settledWidth, streamingForm.tailWidth) + 1
        y: streamingForm.implicitHeight - height
        visible: streamingForm.streaming
    }
}
