pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit
import Quorspan.Chat

// A reply's text. While it streams: the text exactly as it arrives (markup visible), never
// parsed, with the cursor at its bottom right. Afterwards: the reply's blocks, one under the
// other.
// While streaming, a refresh lays out only what changed (StreamingTextForm).
//
// When a reply finishes streaming, only the blocks that cover the part of it on screen (in
// `viewport`, the transcript) are built at once; the others stand in as their estimated heights
// until the viewport comes within a screen of them (as the list does for its rows), and are then
// built a few milliseconds at a time between the window's events, nearest first. What is on
// screen stays where it is while blocks above it are built. A reply shown already finished
// builds every block.
Item {
    id: root

    required property string text
    required property bool streaming
    // The model row a streaming reply's pieces follow, its "text" read in C++ at each refresh
    // (the row's model announces a streaming row's refreshes without the text role, so `text`
    // holds only its first words until the reply ends); none: the pieces follow `text`.
    property QtObject source: null
    property int sourceRow: -1
    // The finished reply's blocks (a MarkdownBlockModel); null while streaming, and, for a reply
    // long enough to be parsed on a worker thread, until that parse is done.
    property var blocks: null
    property color foreground: QuorTheme.assistantBubbleForeground
    // The item whose bounds are what is on screen; null: the window.
    property Item viewport: null
    // Every block of the finished reply has its view (always true while streaming).
    readonly property bool complete: root.streaming || range.complete
    // The finished reply has built every block it will build without the viewport moving, and so
    // keeps its height; false while streaming.
    readonly property bool settled: !root.streaming && root.blocks !== null && !range.building && !root.reachPending
    // A pass over the stand-ins is due (see reach).
    property bool reachPending: false
    // The turns a pass has waited for a list following its end to get there (see reach), and the
    // most it waits (about half a second).
    property int endWaits: 0
    readonly property int maxEndWaits: 30

    // The reply streamed here, so its blocks come in as described above.
    property bool streamedHere: false
    // The streaming form's height at the last refresh.
    property real streamedHeight: 0
    // The pieces are shown: while streaming, and after it until the blocks are there, so that a
    // reply whose parse takes a while keeps its text on screen meanwhile. (Spelled out where it is
    // used: the switch at the end of a stream must reach the height, the views and the block range
    // in the same order as `streaming` does.)
    readonly property bool showsPieces: root.streaming || (root.streamedHere && root.blocks === null)

    implicitHeight: root.streaming || (root.streamedHere && root.blocks === null) ? streamingForm.implicitHeight : blockColumn.implicitHeight
    onStreamingChanged: {
        if (root.streaming) {
            root.streamedHere = true
            Qt.callLater(root.showStreamed)
        }
    }
    onShowsPiecesChanged: if (!root.showsPieces) dropPieces.restart()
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
    // no frame would show. Pieces that follow a source read it the same way on their own.
    function showStreamed() {
        if (root.streaming && !root.source)
            streamingForm.text = root.text
    }
    // The pieces of a finished reply go a moment after its switch to Markdown, not in the frame
    // that shows the switch.
    Timer {
        id: dropPieces
        interval: 250
        onTriggered: if (!root.showsPieces) streamingForm.text = ""
    }

    StreamingTextForm {
        id: streamingForm
        visible: root.streaming || (root.streamedHere && root.blocks === null)
        streaming: root.streaming
        shown: root.streaming || (root.streamedHere && root.blocks === null)
        // The text the item is made with, laid out as it is made so that it has its height at
        // once; the assignment when the reply is complete replaces this binding.
        text: root.streaming ? root.text : ""
        source: root.streaming ? root.source : null
        sourceRow: root.sourceRow
        width: root.width
        viewport: root.viewport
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
            const view = root.visibleArea()
            if (!view) {
                range.showAll()
                return
            }
            // What part of the reply is on screen, measured on the streamed text: from its top, or
            // (when its end is in view, as while following it) from its end, where the list keeps
            // it. A list that follows its end shows the reply's end once it has caught up with the
            // last refresh, wherever it still is. The blocks covering it are built at once, with a
            // little more for the estimates, until no stand-in is left on it.
            const top = root.mapFromItem(view, 0, 0).y
            const endInView = top + view.height >= root.streamedHeight - 1
            const fromEnd = endInView ? root.streamedHeight - top : view.height
            const measuredFromEnd = endInView || root.followsViewportEnd()
            const extra = 0.1 * view.height + 40
            for (let pass = 0; pass < 4; ++pass) {
                blockColumn.forceLayout()
                const shownTop = measuredFromEnd ? blockColumn.implicitHeight - fromEnd : top
                if (range.reachIn(blockColumn, shownTop - extra, shownTop + view.height + extra, view.height) === 0)
                    break
            }
            root.reachLater()
        }
        // A slice of the blocks near the viewport, what is on screen kept in place.
        onSliceDue: root.keepingPlace(() => range.buildQueued())
    }

    // The viewport is a list that keeps its end in view.
    function followsViewportEnd() {
        return root.viewport !== null && root.viewport.followsEnd === true
    }
    // The end of the reply's blocks is in `view`. (A list's own measure of its end is a layout
    // behind the reply's height.)
    function blocksEndInView(view) {
        blockColumn.forceLayout()
        return blockColumn.mapToItem(view, 0, blockColumn.implicitHeight).y <= view.height + 1
    }
    // The item whose bounds are on screen: the viewport, or the window.
    function visibleArea() {
        return root.viewport ? root.viewport : (root.Window.window ? root.Window.window.contentItem : null)
    }
    // Runs `build` with the first block view at or under the top of the screen held where it is:
    // blocks built above it would otherwise move it by what their estimates were off. A list at
    // its end, or following it (`followsEnd`: its end may be a layout away, as when a reply grew
    // in one step), keeps its end instead, and a moving one is not stopped for it. Whatever was
    // built may have moved other stand-ins into reach: another pass follows.
    function keepingPlace(build) {
        const view = root.visibleArea()
        const top = view ? blockColumn.mapFromItem(view, 0, 0).y : 0
        const anchor = range.anchorIn(blockColumn, top)
        const before = anchor ? anchor.y : 0
        const built = range.built
        build()
        if (range.built === built)
            return
        blockColumn.forceLayout()
        const shift = anchor ? anchor.y - before : 0
        if (shift !== 0 && root.viewport && root.viewport.contentY !== undefined && !root.viewport.moving && !root.viewport.atYEnd
            && !root.followsViewportEnd())
            root.viewport.contentY += shift
        root.reachLater()
    }
    // One pass over the stand-ins once the current events are handled: the blocks on screen are
    // built at once, those within a screen of it queued.
    function reachLater() {
        if (root.reachPending)
            return
        root.reachPending = true
        reachTimer.restart()
    }
    // Not Qt.callLater: a pass still due when the reply's view goes (another conversation opened)
    // goes with it, instead of running in a context that is gone.
    Timer {
        id: reachTimer
        interval: 0
        onTriggered: root.reach()
    }
    function reach() {
        const view = root.visibleArea()
        const due = !root.streaming && range.blocks && !range.complete && view
        // A list that keeps its end in view moves onto the reply's new end a turn or two after the
        // reply changes height (its switch to blocks, blocks built in place of their estimates).
        // Measured before that move, the screen is where the list was: blocks built there would
        // stay built, never seen. The pass waits for the move, a bounded while, still pending.
        if (due && root.followsViewportEnd() && !root.blocksEndInView(view) && root.endWaits < root.maxEndWaits) {
            ++root.endWaits
            reachTimer.interval = 16
            reachTimer.restart()
            return
        }
        root.endWaits = 0
        reachTimer.interval = 0
        root.reachPending = false
        if (!due)
            return
        blockColumn.forceLayout()
        root.keepingPlace(() => {
            const top = blockColumn.mapFromItem(view, 0, 0).y
            range.reachIn(blockColumn, top, top + view.height, view.height)
        })
    }
    Connections {
        target: root.viewport
        enabled: !root.streaming && !range.complete
        function onContentYChanged() { root.reachLater() }
        function onHeightChanged() { root.reachLater() }
        function onContentHeightChanged() { root.reachLater() }
    }

    MarkdownBlockColumn {
        id: blockColumn
        objectName: "blockColumn"
        visible: !(root.streaming || (root.streamedHere && root.blocks === null))
        width: root.width
        blockRange: range
        foreground: root.foreground
    }
}
