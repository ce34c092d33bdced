// Not "ComponentBehavior: Bound": Qt 6.4 cannot build a bound header or footer for a list
// view. The delegates still declare every role they read as a required property.
import QtQuick
import QtQuick.Controls
import Qt.labs.qmlmodels
import Quorspan.Kit
import Quorspan.Chat

// The conversation: one row per message (the user's as bubbles, everything else as cards), then
// the working row while a run is in flight, the engine's last error, and the end of the list.
// While the user is at the end the list follows new content (a new message with the snappy
// spring, a streaming reply at once); once they scroll away the chat offers "Latest" instead.
// An empty conversation shows `emptyState` at the height of the view less 24.
ListView {
    id: root
    objectName: "transcript"

    required property QtObject engine
    required property ChatViewModel viewModel
    property Component emptyState: null
    // The reply's action bar, handed to every finished reply; null: the standard one.
    property Component actionBar: null

    readonly property TranscriptViewModel rows: rowModel
    // True while the view moves itself; such moves say nothing about where the user is.
    property bool pinning: false
    // True while the list keeps its end in view: a reply that grows is followed, not held in place.
    readonly property bool followsEnd: follow.atEnd
    property real scrollProgress: 0
    property real scrollFrom: 0
    // The menu of a reply's action bar while it is open over the list: it holds the keys only
    // until it closes, and the composer keeps its card as it was meanwhile.
    property Menu openMenu: null
    readonly property bool menuOpen: root.openMenu !== null
    Connections {
        target: root.openMenu
        function onClosed() { root.openMenu = null }
    }

    model: TranscriptViewModel {
        id: rowModel
        engine: root.engine
    }
    spacing: 16
    topMargin: 12
    bottomMargin: 12
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    TranscriptFollow {
        id: follow
        chat: root.viewModel
        reduceMotion: QuorTheme.reduceMotion
        onScrollToEndRequested: animated => root.scrollToEnd(animated)
    }
    // The first reply to finish then switches to Markdown as fast as later ones do.
    ReplyWarmUp {
        window: root.Window.window
        reply: Component {
            MarkdownMessage {}
        }
    }

    function endY() {
        return Math.max(root.originY - root.topMargin, root.originY + root.contentHeight + root.bottomMargin - root.height)
    }
    function pin() {
        root.pinning = true
        // The list lays out changes once a frame; its end is measured from the current layout.
        root.forceLayout()
        root.positionViewAtEnd()
        if (root.contentY < root.endY())
            root.contentY = root.endY()
        root.pinning = false
        follow.atEnd = true
    }
    function scrollToEnd(animated) {
        scroller.stop()
        if (!animated) {
            root.pin()
            return
        }
        root.scrollFrom = root.contentY
        root.scrollProgress = 0
        scroller.start()
    }
    // Keeps the end in view while the user is there and the content or the view changes size.
    function keepPinned() {
        if (root.viewModel && root.viewModel.isNearBottom && !scroller.running && !root.moving)
            root.pin()
    }

    // An empty conversation's welcome fills the view and stands for its end as well: a
    // conversation opened over it is followed to its end. A move towards the end never leaves
    // it: the list nudges itself so while the bottom bar grows and the view shrinks under it.
    property real lastContentY: 0
    property real lastContentHeight: 0
    property real lastOriginY: 0
    onContentYChanged: {
        // The list rounds a fractional position to whole pixels as it lays out (a step back of
        // under a pixel, often while the bar below grows); only a real move away leaves the end.
        const towardsEnd = root.contentY > root.lastContentY - 1
        // A move that comes with new measures while no hand is on the list is the list's own: it
        // re-estimates the rows above the view as it builds them (a reply that grew by thousands
        // of pixels at once moves it back by a few dozen). The pass that follows a new measure
        // brings the end back into view.
        const relaid = (root.contentHeight !== root.lastContentHeight || root.originY !== root.lastOriginY)
                       && !root.moving && !(root.ScrollBar.vertical && root.ScrollBar.vertical.pressed)
        root.lastContentY = root.contentY
        root.lastContentHeight = root.contentHeight
        root.lastOriginY = root.originY
        if (root.pinning || root.resetting || scroller.running || relaid)
            return
        // A row at the end that shrinks (a stopped or finished reply settling into its blocks)
        // moves the list back onto its new end before the list reports its new height: then
        // only the list's own `atYEnd`, measured from its new layout, knows it is at the end.
        const atEnd = root.count === 0 || root.atYEnd || root.contentY >= root.endY() - 1
        if (atEnd || !towardsEnd)
            follow.atEnd = atEnd
    }
    // Another conversation replaces the rows at once; the list then jumps back to its start by
    // itself, which says nothing about where the user is. Once it has settled, the end is kept
    // in view if the user was there.
    property bool resetting: false
    Connections {
        target: rowModel
        function onModelAboutToBeReset() { root.resetting = true }
        function onModelReset() { Qt.callLater(root.settleAfterReset) }
    }
    function settleAfterReset() {
        root.resetting = false
        root.keepPinned()
    }
    onContentHeightChanged: Qt.callLater(root.keepPinned)
    // The list re-estimates the rows above the view as it builds them, moving its origin.
    onOriginYChanged: Qt.callLater(root.keepPinned)
    onHeightChanged: Qt.callLater(root.keepPinned)
    onMovementStarted: scroller.stop()
    // The target is read on every step, so content that grows meanwhile is still reached.
    onScrollProgressChanged: {
        if (scroller.running) {
            root.pinning = true
            root.contentY = root.scrollFrom + (root.endY() - root.scrollFrom) * root.scrollProgress
            root.pinning = false
        }
    }
    NumberAnimation {
        id: scroller
        target: root
        property: "scrollProgress"
        from: 0
        to: 1
        duration: QuorMotion.snappy.duration
        easing: QuorMotion.snappy.easing
        onFinished: root.pin()
    }

    header: Item {
        id: emptyHolder
        width: root.width
        readonly property bool shown: root.count === 0 && root.emptyState !== null
        height: shown ? Math.max(0, root.height - 24) : 0
        Loader {
            id: emptyLoader
            anchors.fill: parent
            active: emptyHolder.shown
            sourceComponent: root.emptyState
            property real entrance: 0
            opacity: emptyLoader.entrance
            scale: QuorTheme.reduceMotion ? 1 : 0.98 + 0.02 * emptyLoader.entrance
            onLoaded: {
                emptyLoader.entrance = 0
                emptyIn.restart()
            }
            NumberAnimation {
                id: emptyIn
                target: emptyLoader
                property: "entrance"
                to: 1
                duration: QuorMotion.snappy.duration
                easing: QuorMotion.snappy.easing
            }
        }
    }

    delegate: DelegateChooser {
        role: "role"
        DelegateChoice {
            roleValue: "user"
            TranscriptRow {
                id: userRow
                required property string text
                required property var thumbnails
                isUser: true
                UserBubble {
                    width: userRow.width
                    text: userRow.text
                    thumbnails: userRow.thumbnails
                }
            }
        }
        DelegateChoice {
            TranscriptRow {
                id: assistantRow
                required property int index
                required property string text
                required property bool isStreaming
                required property var toolEvents
                required property var blocks
                required property string messageId
                AssistantBubble {
                    width: assistantRow.width
                    text: assistantRow.text
                    source: rowModel
                    sourceRow: assistantRow.index
                    isStreaming: assistantRow.isStreaming
                    toolEvents: assistantRow.toolEvents
                    blocks: assistantRow.blocks
                    viewport: root
                    actionBar: root.actionBar !== null ? root.actionBar : replyActions
                    Component {
                        id: replyActions
                        ResponseActionBar {
                            engine: root.engine
                            messageId: assistantRow.messageId
                            onMenuOpened: menu => root.openMenu = menu
                        }
                    }
                }
            }
        }
    }

    footer: Column {
        id: tail
        width: root.width
        topPadding: 16
        spacing: 16

        WorkingRow {
            x: 16
            visible: root.engine !== null && root.engine.isRunning
            statusMessage: root.engine ? root.engine.statusMessage : ""
            statusChangedAt: root.engine ? root.engine.statusChangedAt : new Date(NaN)
        }
        ErrorLine {
            x: 16
            width: tail.width - 32
            message: root.engine ? root.engine.lastError : ""
        }
        // The end of the list: being able to see it is being at the bottom.
        Item {
            objectName: "transcriptEnd"
            width: 1
            height: 1
        }
    }
}
