import QtQuick
import QtTest
import Quorspan.Kit
import Quorspan.Chat
import Quorspan.ChatTest

// A reply's text across its stream: the pieces a streaming text is drawn in look exactly like
// one text, and a long reply that finishes builds the blocks on screen at once, those near them
// soon after and the rest as the reader scrolls to them, never showing a stand-in, each block
// exposing its words to screen readers.
TestCase {
    id: testCase
    name: "StreamingReply"
    width: 700
    height: 800
    visible: true
    when: windowShown

    Component {
        id: messageComponent
        MarkdownMessage { width: 500 }
    }
    // One plain text holding the whole streamed text, as the streaming form once drew it.
    Component {
        id: referenceComponent
        Item {
            id: reference
            property alias text: whole.text
            property real textWidth: 0
            Text {
                id: whole
                width: reference.textWidth
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                lineHeightMode: Text.FixedHeight
                lineHeight: Math.ceil(metrics.lineSpacing + 3)
                font: QuorTheme.body
                color: QuorTheme.assistantBubbleForeground
            }
            FontMetrics {
                id: metrics
                font: QuorTheme.body
            }
        }
    }
    // A list that keeps its end in view as the transcript does: a turn after its content changes height.
    Component {
        id: followingViewportComponent
        Flickable {
            id: follower
            property bool followsEnd: true
            // Holds it where it is, as a list a refresh behind the reply.
            property bool lagging: false
            width: 600
            height: 400
            contentWidth: width
            clip: true
            onContentHeightChanged: Qt.callLater(follower.pin)
            function pin() {
                if (!follower.lagging)
                    follower.contentY = Math.max(0, follower.contentHeight - follower.height)
            }
        }
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }
    Component {
        id: viewportComponent
        Flickable {
            // As the transcript says while it keeps its end in view.
            property bool followsEnd: false
            width: 600
            height: 400
            contentWidth: width
            clip: true
        }
    }

    function cleanup() {
        ChatTest.setReduceMotion(false)
    }
    function named(item, name) {
        const found = findChild(item, name)
        verify(found, name)
        return found
    }
    function allNamed(item, name) {
        let found = []
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (child.objectName === name)
                found.push(child)
            found = found.concat(allNamed(child, name))
        }
        return found
    }

    function test_streamedPiecesLookLikeOneText_data() {
        const listing = Array.from({ length: 70 }, (_, i) => "    line " + i + " of a listing without blank lines").join("\n")
        return [
            { tag: "one paragraph", text: "A **bold** move that wraps across the width of the card, more than once, since it goes on and on for a while." },
            { tag: "paragraphs", text: "First paragraph.\n\nSecond paragraph,\nwith a line break.\n\nThird." },
            { tag: "runs of blank lines", text: "a\n\n\nb\n\n\n\nc\n\n\n\n\nd" },
            { tag: "leading blank line and trailing line feed", text: "\n\nlead\n" },
            { tag: "ends with a blank line", text: "done\n\n" },
            { tag: "long listing", text: "```\n" + listing + "\n```\n\nAfter." },
        ]
    }
    function test_streamedPiecesLookLikeOneText(data) {
        ChatTest.setReduceMotion(true)
        const message = createTemporaryObject(messageComponent, testCase, { text: data.text, streaming: true })
        const pieces = named(message, "streamingPieces")
        // The cursor is the form's own mark; what is compared is the text.
        named(message, "streamingCursor").visible = false
        const reference = createTemporaryObject(referenceComponent, testCase, { x: 0, y: 0, text: data.text, textWidth: pieces.width,
                                                                                width: message.width, height: message.height })
        compare(reference.children[0].implicitHeight, pieces.implicitHeight)
        message.visible = false
        waitForRendering(reference)
        const expected = grabImage(reference)
        reference.visible = false
        message.visible = true
        waitForRendering(message)
        const drawn = grabImage(message)
        verify(drawn.equals(expected), data.tag)
    }

    function test_streamedTextGrowsInItsTailOnly() {
        const message = createTemporaryObject(messageComponent, testCase, { text: "First part.", streaming: true })
        message.text = "First part.\n\nSecond"
        // A refresh is laid out on the next turn of the event loop.
        tryVerify(() => findChild(message, "streamingSettledText") !== null)
        const settled = named(message, "streamingSettledText")
        compare(settled.text, "First part.")
        compare(named(message, "streamingTailText").text, "Second")
        message.text = "First part.\n\nSecond part, longer.\n\nThird"
        tryVerify(() => allNamed(message, "streamingSettledText").length === 2)
        // The settled piece is the same item, untouched; the new one is the tail.
        compare(allNamed(message, "streamingSettledText")[0], settled)
        compare(allNamed(message, "streamingSettledText").map(piece => piece.text), ["First part.", "Second part, longer."])
        compare(named(message, "streamingTailText").text, "Third")
    }

    function longReply(paragraphs) {
        let text = ""
        for (let i = 0; i < paragraphs; ++i)
            text += "Paragraph " + i + " has **some** words, enough for two lines or so at the width of a reply card here.\n\n"
        return text + "The **last** one."
    }
    function finish(message, text) {
        message.blocks = ChatTest.blocks(text)
        message.streaming = false
    }

    // The blocks not built yet, in order.
    function standIns(message) {
        return allNamed(message, "blockStandIn")
    }
    // No stand-in shows in the viewport once the reply has caught up with it.
    function verifyNoStandInShows(viewport, message, where) {
        tryVerify(() => !message.reachPending, 2000, where)
        for (const standIn of standIns(message)) {
            const top = standIn.mapToItem(viewport, 0, 0).y
            verify(top >= viewport.height || top + standIn.height <= 0,
                   where + ": a stand-in at " + top + ", " + standIn.height + " high")
        }
    }
    // Settled: every block it builds without the viewport moving is built, and it keeps its height.
    function waitForSettled(viewport, message) {
        tryVerify(() => message.settled, 10000)
        const height = message.height
        waitForRendering(viewport)
        compare(message.height, height)
    }
    // Scrolls a screen at a time from where the viewport is to the reply's top (or end), checking
    // at each stop that what shows is built.
    function scrollThrough(viewport, message, down) {
        for (let step = 0; step < 200; ++step) {
            const end = down ? viewport.contentHeight - viewport.height : 0
            if (Math.abs(viewport.contentY - end) < 1)
                return
            viewport.contentY = down ? Math.min(end, viewport.contentY + viewport.height * 0.8)
                                     : Math.max(0, viewport.contentY - viewport.height * 0.8)
            verifyNoStandInShows(viewport, message, "at " + viewport.contentY)
        }
        fail("never reached the reply's " + (down ? "end" : "top"))
    }

    // A reply that streams for minutes has items for what is on screen or near it, not for
    // every piece it has written: the others keep their place and height, and get items as the
    // reader scrolls to them. An item scrolled out of view is still drawn at every frame, so the
    // margin is a quarter screen, not a screen.
    function test_onlyPiecesNearTheViewHaveItemsWhileStreaming() {
        const text = longReply(150)
        const viewport = createTemporaryObject(viewportComponent, testCase)
        const message = messageComponent.createObject(viewport.contentItem, { text: text, streaming: true, viewport: viewport })
        viewport.contentHeight = Qt.binding(() => message.height)
        viewport.contentY = viewport.contentHeight - viewport.height
        waitForRendering(viewport)

        const made = () => allNamed(message, "streamingSettledText").concat(allNamed(message, "streamingTailText"))
        verify(made().length > 3 && made().length < 40, made().length)
        const farAbove = made().filter(piece => piece.mapToItem(viewport.contentItem, 0, piece.height).y
                                               < viewport.contentY - viewport.height / 4 - 1)
        compare(farAbove.length, 0, farAbove.map(piece => piece.text.slice(0, 20)).join(" | "))
        verify(named(message, "streamingTailText").visible)
        // The stack keeps its height: pieces without items still hold their words' place.
        const reference = createTemporaryObject(referenceComponent, testCase, { text: text, textWidth: named(message, "streamingPieces").width })
        compare(named(message, "streamingPieces").implicitHeight, reference.children[0].implicitHeight)

        // At the top, the first pieces have items, where one text would draw them, and the end has none.
        viewport.contentY = 0
        tryVerify(() => made().some(piece => piece.text === "Paragraph 0 has **some** words, enough for two lines or so at the width of a reply card here."))
        compare(made().find(piece => piece.text.startsWith("Paragraph 0 ")).y, 0)
        verify(findChild(message, "streamingTailText") === null)
        verify(made().length < 40, made().length)

        // Growing while the reader is at the top adds no item, and the end has one again once in view.
        message.text = text + "\n\nMore."
        const grown = createTemporaryObject(referenceComponent, testCase, { text: message.text, textWidth: named(message, "streamingPieces").width })
        tryCompare(named(message, "streamingPieces"), "implicitHeight", grown.children[0].implicitHeight, 2000)
        verify(findChild(message, "streamingTailText") === null)
        verify(made().length < 40, made().length)
        viewport.contentY = viewport.contentHeight - viewport.height
        tryVerify(() => findChild(message, "streamingTailText") !== null)
        compare(named(message, "streamingTailText").text, "More.")
        compare(made().find(piece => piece.text === "The **last** one.").objectName, "streamingSettledText")

        // Finished with its end in view, it shows its blocks: its pieces get no item on the way,
        // not even for a moment (a reply at the stream limit has tens of thousands).
        const pieces = named(message, "streamingPieces")
        const repeater = Array.from(pieces.children).find(child => child.itemAdded !== undefined)
        verify(repeater)
        let added = 0
        repeater.itemAdded.connect(() => ++added)
        finish(message, message.text)
        compare(added, 0)
        message.destroy()
    }

    function test_finishingAtTheEndBuildsTheEndFirst() {
        const text = longReply(150)
        const viewport = createTemporaryObject(viewportComponent, testCase)
        const message = messageComponent.createObject(viewport.contentItem, { text: text, streaming: true, viewport: viewport })
        viewport.contentHeight = Qt.binding(() => message.height)
        viewport.contentY = viewport.contentHeight - viewport.height
        waitForRendering(viewport)

        finish(message, text)
        // At once: the end of the reply as Markdown, the rest an estimate above it.
        const paragraphs = allNamed(message, "paragraphBlock")
        verify(paragraphs.length > 3 && paragraphs.length < 40, paragraphs.length)
        compare(paragraphs[paragraphs.length - 1].Accessible.name, "The last one.")
        compare(standIns(message).length, 1)
        verify(standIns(message)[0].height > 1000)
        verify(!message.complete)
        verify(!message.settled)

        // Soon the blocks within a screen of the end, and no more: the reply settles.
        waitForSettled(viewport, message)
        const settled = allNamed(message, "paragraphBlock").length
        verify(settled > paragraphs.length && settled < 100, settled)
        verify(!message.complete)

        // Scrolled to its top, every block is built as it comes near, each with its words.
        viewport.contentY = viewport.contentHeight - viewport.height
        scrollThrough(viewport, message, false)
        waitForSettled(viewport, message)
        verify(message.complete)
        const all = allNamed(message, "paragraphBlock")
        compare(all.length, 151)
        compare(all[0].Accessible.name, "Paragraph 0 has some words, enough for two lines or so at the width of a reply card here.")
        compare(standIns(message).length, 0)
        message.destroy()
    }

    // A reply with every kind of block, reached in the middle (as by dragging the scroll bar there):
    // only what is near the middle is built, what shows stays where it is while blocks above it
    // are built, and scrolling either way shows no stand-in.
    function test_reachingTheMiddleBuildsAroundIt() {
        const text = everyKindReply(140)
        const viewport = createTemporaryObject(viewportComponent, testCase)
        const message = messageComponent.createObject(viewport.contentItem, { text: text, streaming: true, viewport: viewport })
        viewport.contentHeight = Qt.binding(() => message.height)
        viewport.contentY = 0
        waitForRendering(viewport)
        finish(message, text)
        waitForSettled(viewport, message)

        viewport.contentY = viewport.contentHeight / 2
        verifyNoStandInShows(viewport, message, "in the middle")
        const shown = Array.from(named(message, "blockColumn").children).find(child => child.objectName.endsWith("Block") && child.visible
                                                                              && child.mapToItem(viewport, 0, 0).y >= 0)
        verify(shown)
        const shownAt = shown.mapToItem(viewport, 0, 0).y
        waitForSettled(viewport, message)
        compare(shown.mapToItem(viewport, 0, 0).y, shownAt, "what shows stays put")
        verify(standIns(message).length >= 2)
        scrollThrough(viewport, message, true)
        scrollThrough(viewport, message, false)
        waitForSettled(viewport, message)
        verify(message.complete)
    }

    // What is built at once fills the viewport: no stand-in shows in it, at either end, also when
    // the markup (long link targets) makes a text as written much longer than its words.
    function everyKind(i) {
        return [
            "## Step " + i,
            "- an item with `code`\n- another, **bold**\n- a third item that runs long enough to wrap onto a second line here",
            "```js\nconst a = " + i + "\nconst b = a + 1\n```",
            "> A quoted line of words, long enough to wrap at least once in a card this narrow.",
            "| Name | Value |\n|---|---|\n| a | " + i + " |\n| b | two |",
            "1. first\n2. second",
            "---",
        ][i % 7]
    }
    function everyKindReply(blocks) {
        let text = ""
        for (let i = 0; i < blocks; ++i)
            text += everyKind(i) + "\n\nParagraph " + i + " between the blocks.\n\n"
        return text + "The end."
    }
    function test_theBlocksBuiltAtOnceFillTheViewport_data() {
        const everyKind = i => testCase.everyKind(i)
        const linked = paragraph => "See [the notes](https://example.com/" + "a/very/long/path/".repeat(12) + paragraph
                                    + ") and [more](https://example.com/" + "another/long/path/".repeat(12) + ") here."
        return [
            { tag: "plain words, at the end", paragraph: i => "Paragraph " + i + " has **some** words, enough for two lines or so at the width of a reply card here.", atEnd: true },
            { tag: "long link targets, at the end", paragraph: linked, atEnd: true },
            { tag: "long link targets, at the top", paragraph: linked, atEnd: false },
            { tag: "every kind of block, at the end", paragraph: everyKind, atEnd: true },
            { tag: "every kind of block, at the top", paragraph: everyKind, atEnd: false },
        ]
    }
    function test_theBlocksBuiltAtOnceFillTheViewport(data) {
        let text = ""
        for (let i = 0; i < 120; ++i)
            text += data.paragraph(i) + "\n\n"
        text += "The end."
        const viewport = createTemporaryObject(viewportComponent, testCase)
        const message = messageComponent.createObject(viewport.contentItem, { text: text, streaming: true, viewport: viewport })
        viewport.contentHeight = Qt.binding(() => message.height)
        viewport.contentY = data.atEnd ? viewport.contentHeight - viewport.height : 0
        waitForRendering(viewport)

        finish(message, text)
        verify(!message.complete)
        // The blocks are built, laid out each on its own; the column places them on the next frame.
        const column = named(message, "blockColumn")
        const built = Array.from(column.children).filter(child => child.objectName.endsWith("Block"))
        const spacing = column.spacing
        const covered = built.reduce((sum, block) => sum + block.height, 0) + spacing * (built.length - 1)
        verify(covered >= viewport.height, covered)
        message.destroy()
    }

    function test_finishingWhileReadingItsTopBuildsTheTopFirst() {
        const text = longReply(150)
        const viewport = createTemporaryObject(viewportComponent, testCase)
        const message = messageComponent.createObject(viewport.contentItem, { text: text, streaming: true, viewport: viewport })
        viewport.contentHeight = Qt.binding(() => message.height)
        viewport.contentY = 0
        waitForRendering(viewport)

        finish(message, text)
        const paragraphs = allNamed(message, "paragraphBlock")
        verify(paragraphs.length > 3 && paragraphs.length < 40, paragraphs.length)
        compare(paragraphs[0].Accessible.name, "Paragraph 0 has some words, enough for two lines or so at the width of a reply card here.")
        const column = named(message, "blockColumn")
        compare(Array.from(column.children).filter(child => child.objectName.endsWith("Block") || child.objectName === "blockStandIn")
                .map(child => child.objectName === "blockStandIn").indexOf(true) > 0, true, "the stand-in is below the built blocks")
        compare(standIns(message).length, 1)
        waitForSettled(viewport, message)
        verify(allNamed(message, "paragraphBlock").length < 100)
        scrollThrough(viewport, message, true)
        waitForSettled(viewport, message)
        compare(allNamed(message, "paragraphBlock").length, 151)
        message.destroy()
    }

    // A list that follows its end brings the end of a reply that grew in one step into view by
    // itself, a moment later: the reply must not hold what the list showed before in place
    // meanwhile, or the list takes that move for the reader leaving the end and stops following.
    function test_aListFollowingItsEndIsNotHeldInPlace() {
        const text = everyKindReply(140)
        const viewport = createTemporaryObject(viewportComponent, testCase, { followsEnd: true })
        // The whole reply came in one read: the streaming form never laid out more than its start.
        const message = messageComponent.createObject(viewport.contentItem, { text: "", streaming: true, viewport: viewport })
        viewport.contentHeight = Qt.binding(() => message.height)
        waitForRendering(viewport)
        compare(viewport.contentY, 0)

        const moves = createTemporaryObject(spyComponent, testCase, { target: viewport, signalName: "contentYChanged" })
        message.text = text
        finish(message, text)
        waitForSettled(viewport, message)
        compare(moves.count, 0, "the list is left where it was until it moves to its end")
        message.destroy()
    }

    // A reply that finishes at the end of a list following it builds what the list shows once it
    // has moved onto the reply's new end, not what it showed before the move: blocks built where
    // the list was would stay built, unseen, for as long as the conversation is open.
    function test_aListFollowingItsEndBuildsOnlyAroundItsNewEnd_data() {
        return [
            { tag: "streamed at a reader's pace", laidOut: true, text: longReply(150) },
            { tag: "every kind of block, streamed at a reader's pace", laidOut: true, text: everyKindReply(140) },
            { tag: "came in one read", laidOut: false, text: longReply(150) },
            { tag: "every kind of block, came in one read", laidOut: false, text: everyKindReply(140) },
            { tag: "the list a refresh behind", laidOut: false, lagging: true, text: everyKindReply(140) },
        ]
    }
    function test_aListFollowingItsEndBuildsOnlyAroundItsNewEnd(data) {
        const viewport = createTemporaryObject(followingViewportComponent, testCase)
        const message = messageComponent.createObject(viewport.contentItem, { text: data.laidOut ? data.text : "", streaming: true,
                                                                              viewport: viewport })
        viewport.contentHeight = Qt.binding(() => message.height)
        waitForRendering(viewport)
        tryVerify(() => viewport.atYEnd)

        if (data.lagging) {
            // The last refresh is laid out, and the list has not followed it yet when the reply ends.
            viewport.lagging = true
            message.text = data.text
            tryVerify(() => message.streamedHeight > 3 * viewport.height)
            finish(message, data.text)
            viewport.lagging = false
        } else {
            message.text = data.text
            finish(message, data.text)
        }
        waitForSettled(viewport, message)
        tryVerify(() => viewport.atYEnd)
        verifyNoStandInShows(viewport, message, "at the end")
        const far = Array.from(named(message, "blockColumn").children).filter(child => child.objectName.endsWith("Block") && child.visible)
            .map(block => block.mapToItem(viewport, 0, 0).y)
            .filter(top => top < -2 * viewport.height)
        compare(far.length, 0, "blocks built more than two screens above the end, at " + far.slice(0, 5))
        verify(!message.complete)
        message.destroy()
    }

    // A reply parsed away from the window's thread ends before its blocks are there: its streamed
    // text stays, without the cursor and at its height, until they come.
    function test_theStreamedTextStaysUntilTheBlocksCome() {
        const text = longReply(20)
        const viewport = createTemporaryObject(viewportComponent, testCase)
        const message = messageComponent.createObject(viewport.contentItem, { text: text, streaming: true, viewport: viewport })
        viewport.contentHeight = Qt.binding(() => message.height)
        waitForRendering(viewport)
        const streamedHeight = message.height
        const pieces = named(message, "streamingPieces")

        message.streaming = false
        waitForRendering(viewport)
        verify(pieces.visible)
        verify(!named(message, "blockColumn").visible)
        verify(!named(message, "streamingCursor").visible)
        compare(message.height, streamedHeight)
        verify(allNamed(message, "streamingSettledText").length > 0)
        wait(400) // longer than the pieces are kept once the blocks show
        verify(allNamed(message, "streamingSettledText").length > 0)

        message.blocks = ChatTest.blocks(text)
        tryVerify(() => named(message, "blockColumn").visible)
        verify(!pieces.visible)
        tryVerify(() => allNamed(message, "paragraphBlock").length > 0)
        tryVerify(() => allNamed(message, "streamingSettledText").length === 0)
        message.destroy()
    }

    function test_aReplyShownFinishedBuildsEveryBlock() {
        const text = longReply(60)
        const message = createTemporaryObject(messageComponent, testCase, { text: text, streaming: false, blocks: ChatTest.blocks(text) })
        verify(message.complete)
        compare(allNamed(message, "paragraphBlock").length, 61)
    }
}
