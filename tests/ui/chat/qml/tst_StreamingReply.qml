import QtQuick
import QtTest
import Quorspan.Kit
import Quorspan.Chat
import Quorspan.ChatTest

// A reply's text across its stream: the pieces a streaming text is drawn in look exactly like
// one text, and a long reply that finishes builds the blocks on screen at once and the rest
// afterwards, each block exposing its words to screen readers.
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
    Component {
        id: viewportComponent
        Flickable {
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
        verify(named(message, "blocksAbove").visible)
        verify(named(message, "blocksAbove").height > 1000)
        verify(!message.complete)

        // Then every block, each with its words for readers.
        tryVerify(() => message.complete, 10000)
        const all = allNamed(message, "paragraphBlock")
        compare(all.length, 151)
        compare(all[0].Accessible.name, "Paragraph 0 has some words, enough for two lines or so at the width of a reply card here.")
        verify(!named(message, "blocksAbove").visible)
        verify(!named(message, "blocksBelow").visible)
        message.destroy()
    }

    // What is built at once fills the viewport: no stand-in shows in it, at either end, also when
    // the markup (long link targets) makes a text as written much longer than its words.
    function test_theBlocksBuiltAtOnceFillTheViewport_data() {
        const everyKind = i => [
            "## Step " + i,
            "- an item with `code`\n- another, **bold**\n- a third item that runs long enough to wrap onto a second line here",
            "```js\nconst a = " + i + "\nconst b = a + 1\n```",
            "> A quoted line of words, long enough to wrap at least once in a card this narrow.",
            "| Name | Value |\n|---|---|\n| a | " + i + " |\n| b | two |",
            "1. first\n2. second",
            "---",
        ][i % 7]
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
        verify(!named(message, "blocksAbove").visible)
        verify(named(message, "blocksBelow").visible)
        tryVerify(() => message.complete, 10000)
        compare(allNamed(message, "paragraphBlock").length, 151)
        message.destroy()
    }

    function test_aReplyShownFinishedBuildsEveryBlock() {
        const text = longReply(60)
        const message = createTemporaryObject(messageComponent, testCase, { text: text, streaming: false, blocks: ChatTest.blocks(text) })
        verify(message.complete)
        compare(allNamed(message, "paragraphBlock").length, 61)
    }
}
