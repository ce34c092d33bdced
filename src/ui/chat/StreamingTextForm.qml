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
            delegate: Text {
                id: piece
                required property int index
                required text
                required property bool spaced
                readonly property bool isTail: piece.index === pieceRepeater.count - 1
                objectName: piece.isTail ? "streamingTailText" : "streamingSettledText"
                // Text items are not exposed on their own: readers (and the desktop journeys) need the words.
                Accessible.role: Accessible.StaticText
                Accessible.name: piece.text
                width: pieces.width
                // The blank line that separates it from the piece before.
                topPadding: piece.spaced ? piece.lineHeight : 0
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                lineHeightMode: Text.FixedHeight
                lineHeight: streamingForm.lineHeight
                font: QuorTheme.body
                color: streamingForm.foreground
                onContentWidthChanged: {
                    if (piece.isTail)
                        streamingForm.tailWidth = piece.contentWidth
                    else
                        Qt.callLater(streamingForm.measureSettled)
                }
                onIsTailChanged: if (piece.isTail) streamingForm.tailWidth = piece.contentWidth
                Component.onCompleted: if (piece.isTail) streamingForm.tailWidth = piece.contentWidth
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
