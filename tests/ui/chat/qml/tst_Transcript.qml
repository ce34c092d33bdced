import QtQuick
import QtTest
import Quorspan.Kit
import Quorspan.Chat
import Quorspan.ChatTest

// The transcript's views: the rows a seeded conversation draws, the bubbles' edge cases, the
// streaming form, the working row and the error line's shake.
TestCase {
    id: testCase
    name: "Transcript"
    width: 900
    height: 700
    visible: true
    when: windowShown

    Component {
        id: chatComponent
        ChatView {
            width: testCase.width
            height: testCase.height
        }
    }
    Component {
        id: assistantComponent
        AssistantBubble { width: 600; toolEvents: []; blocks: null }
    }
    Component {
        id: userComponent
        UserBubble { width: 600 }
    }
    Component {
        id: errorComponent
        ErrorLine { width: 600 }
    }
    Component {
        id: workingComponent
        WorkingRow {}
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

    function test_everyRoleButTheUserDrawsACard() {
        ChatTest.newEngine()
        const view = createTemporaryObject(chatComponent, testCase, { engine: ChatTest.newEngine() })
        ChatTest.seed([
            { role: "user", text: "Hi" },
            { role: "assistant", text: "Hello **there**", tools: [{ summary: "2 + 2 = 4", status: "success" }, { summary: "fetching", status: "running" }] },
            { role: "system", text: "System note" },
            { role: "tool", text: "Tool output" },
        ])
        const list = named(view, "transcript")
        tryCompare(list, "count", 4)
        list.forceLayout()
        tryVerify(() => allNamed(list.contentItem, "assistantCard").length === 3)
        compare(allNamed(list.contentItem, "userColumn").length, 1)
        // A finished reply shows its blocks and holds the place of its actions.
        const cards = allNamed(list.contentItem, "markdownMessage")
        verify(cards.every(card => !card.streaming))
        compare(allNamed(list.contentItem, "actionBarSlot").filter(slot => slot.present).length, 3)
        // Tool chips in order, with the status icons they ask for.
        const chips = allNamed(list.contentItem, "statusSymbol")
        compare(chips.length, 2)
        compare(chips[0].name, "checkmark.circle.fill")
        // No empty state over a conversation.
        tryVerify(() => !findChild(view, "emptyChatStarters") && !findChild(view, "emptyChatProviderState"))
    }

    // A conversation taller than three windows: paragraphs of several lines each.
    function longConversation(topic) {
        const entries = []
        const paragraph = `${topic}: a line of the kind a real reply holds, long enough to wrap across the card. `.repeat(6)
        for (let i = 0; i < 24; ++i)
            entries.push({ role: i % 2 === 0 ? "user" : "assistant", text: `${paragraph}\n\n${paragraph}` })
        return entries
    }
    // The end marker lies within the list's visible height.
    function endInView(view) {
        const list = named(view, "transcript")
        const end = named(list, "transcriptEnd")
        const y = end.mapToItem(list, 0, 0).y
        return y >= 0 && y <= list.height
    }

    function test_aLongConversationOpensAtItsEnd_data() {
        return [
            { tag: "from a new chat", before: [], reduceMotion: false },
            { tag: "from a new chat, Reduce Motion", before: [], reduceMotion: true },
            { tag: "from another followed conversation", before: [{ role: "user", text: "Short" }, { role: "assistant", text: "Short reply" }], reduceMotion: false },
            { tag: "from another long one at its end", before: "long", reduceMotion: false },
            { tag: "from another long one at its end, Reduce Motion", before: "long", reduceMotion: true },
        ]
    }
    function test_aLongConversationOpensAtItsEnd(data) {
        ChatTest.setReduceMotion(data.reduceMotion)
        const view = createTemporaryObject(chatComponent, testCase, { engine: ChatTest.newEngine() })
        const list = named(view, "transcript")
        if (data.before === "long" || data.before.length > 0) {
            ChatTest.seed(data.before === "long" ? longConversation("Earlier") : data.before)
            tryVerify(() => endInView(view), 3000, "the earlier conversation followed to its end")
        }
        waitForRendering(list)
        ChatTest.seed(longConversation("Camping"))
        tryCompare(list, "count", 24)
        tryVerify(() => list.contentHeight > 3 * list.height, 3000, "a conversation taller than three windows")
        tryVerify(() => endInView(view), 3000, "the end of the reopened conversation in view")
        compare(view.viewModel.showJumpToLatest, false)
        verify(view.viewModel.isNearBottom)
        // And it stays there once everything has settled.
        wait(400)
        verify(endInView(view))
        compare(view.viewModel.showJumpToLatest, false)
    }

    // The bar below growing shrinks the list while it rounds its position back by a fraction of
    // a pixel: neither is the user leaving the end, so the end stays in view.
    function test_aSubPixelStepBackAsTheBarGrowsKeepsTheEnd() {
        const view = createTemporaryObject(chatComponent, testCase, { engine: ChatTest.newEngine() })
        const list = named(view, "transcript")
        ChatTest.seed(longConversation("Camping"))
        tryCompare(list, "count", 24)
        tryVerify(() => endInView(view), 3000, "the conversation at its end")
        wait(200)
        view.height -= 3
        list.contentY -= 0.4
        verify(view.viewModel.isNearBottom)
        tryVerify(() => endInView(view), 3000, "the end still in view")
        wait(200)
        verify(endInView(view))
        verify(view.viewModel.isNearBottom)
    }

    // The list moves itself back as it re-estimates rows that changed height: that keeps the end.
    // The same move with nothing re-measured is the reader's, and leaves it.
    function test_aMoveBackLeavesTheEndOnlyWhenTheListWasNotRelaid_data() {
        return [
            { tag: "the last reply grew as the list moved back", grow: true, keepsEnd: true },
            { tag: "a move back alone", grow: false, keepsEnd: false },
        ]
    }
    function test_aMoveBackLeavesTheEndOnlyWhenTheListWasNotRelaid(data) {
        const view = createTemporaryObject(chatComponent, testCase, { engine: ChatTest.newEngine() })
        const list = named(view, "transcript")
        const conversation = longConversation("Camping")
        ChatTest.seed(conversation)
        tryCompare(list, "count", 24)
        tryVerify(() => endInView(view), 3000, "the conversation at its end")
        wait(200)
        let moved = false
        const moveBack = () => {
            list.contentY -= 20
            moved = true
        }
        if (data.grow) {
            // In the same layout as the new height, as the list moves itself.
            const once = () => {
                list.contentHeightChanged.disconnect(once)
                moveBack()
            }
            list.contentHeightChanged.connect(once)
            ChatTest.setText(23, conversation[23].text + "\n\n" + conversation[23].text)
            tryVerify(() => moved)
        } else {
            moveBack()
        }
        wait(200)
        compare(endInView(view), data.keepsEnd)
        compare(view.viewModel.isNearBottom, data.keepsEnd)
    }

    // A reply at the end that shrinks (its streamed form settling into Markdown blocks) takes
    // the end with it: the list moves back onto the new end before it reports the new measure.
    // It is still at its end, and keeps following it.
    function test_aShrinkingLastReplyKeepsTheEnd_data() {
        return [
            { tag: "a reply a little taller than the list, by a line", conversation: "short", paragraphs: 12, cut: 1 },
            { tag: "a reply a little taller than the list, by a paragraph", conversation: "short", paragraphs: 12, cut: 2 },
            { tag: "a reply far taller than the list, by paragraphs", conversation: "short", paragraphs: 20, cut: 4 },
            { tag: "a long conversation, by paragraphs", conversation: "long", paragraphs: 20, cut: 4 },
        ]
    }
    function test_aShrinkingLastReplyKeepsTheEnd(data) {
        const view = createTemporaryObject(chatComponent, testCase, { engine: ChatTest.newEngine() })
        const list = named(view, "transcript")
        const paragraphs = Array.from({length: data.paragraphs}, (_, i) => `Paragraph ${i + 1}: a line of the kind a real reply holds, long enough to wrap across the card. `.repeat(3))
        const conversation = data.conversation === "long" ? longConversation("Camping") : [{ role: "user", text: "Question" }]
        const last = conversation.length
        // The reply grows from a line, as one that streamed in does.
        conversation.push({ role: "assistant", text: paragraphs[0] })
        ChatTest.seed(conversation)
        tryCompare(list, "count", last + 1)
        tryVerify(() => endInView(view), 3000, "the conversation at its end")
        for (let i = 2; i <= paragraphs.length; i += 2) {
            ChatTest.setText(last, paragraphs.slice(0, i).join("\n\n"))
            tryVerify(() => endInView(view), 3000, "the growing reply followed")
        }
        tryVerify(() => list.contentHeight > list.height + 50, 3000, "a conversation taller than the list")
        wait(200)
        // The last paragraph loses half its words (a line), or the last paragraphs go.
        const kept = paragraphs.slice(0, paragraphs.length - (data.cut === 1 ? 1 : data.cut))
        if (data.cut === 1)
            kept.push(paragraphs[paragraphs.length - 1].slice(0, paragraphs[0].length / 2))
        const heightBefore = list.contentHeight
        ChatTest.setText(last, kept.join("\n\n"))
        tryVerify(() => list.contentHeight < heightBefore - 10, 3000, "the reply shrank")
        wait(200)
        verify(endInView(view))
        verify(view.viewModel.isNearBottom, "still at the end")
        // And a reply that grows after it is followed.
        ChatTest.setText(last, paragraphs.concat(paragraphs).join("\n\n"))
        tryVerify(() => endInView(view), 3000, "the grown reply followed")
    }

    // "Stop generating" at the end of a long conversation: the stopped reply turns from its
    // streaming form into Markdown, its action bar comes in and the working row goes, all in the
    // next moments; the list keeps its end in view through all of it, the bar in view at the
    // bottom, above the composer.
    function test_aStoppedReplyKeepsTheEndInView_data() {
        return [
            { tag: "a reply of a few lines", paragraphs: 2, reduceMotion: false },
            { tag: "a reply taller than the window", paragraphs: 14, reduceMotion: false },
            { tag: "a reply taller than the window, Reduce Motion", paragraphs: 14, reduceMotion: true },
        ]
    }
    function test_aStoppedReplyKeepsTheEndInView(data) {
        ChatTest.setReduceMotion(data.reduceMotion)
        const engine = ChatTest.newEngine()
        const view = createTemporaryObject(chatComponent, testCase, { engine: engine })
        const list = named(view, "transcript")
        ChatTest.seed(longConversation("Camping"))
        tryCompare(list, "count", 24)
        tryVerify(() => endInView(view), 3000, "the conversation at its end")
        verify(ChatTest.startHangingRun())
        tryCompare(list, "count", 26)
        tryVerify(() => engine.isRunning)
        // The reply streams in, a paragraph at a time, the list following it.
        const paragraph = "Streaming: a line of the kind a real reply holds, **long** enough to wrap across the card. ".repeat(4)
        let text = ""
        for (let i = 0; i < data.paragraphs; ++i) {
            text += (i > 0 ? "\n\n" : "") + paragraph
            ChatTest.setText(25, text)
            tryVerify(() => endInView(view), 3000, "the streaming reply followed, paragraph " + i)
        }
        waitForRendering(list)
        engine.cancel()
        tryVerify(() => !engine.isRunning)
        const stoppedBar = () => {
            const bars = allNamed(list.contentItem, "responseActionBar")
            bars.sort((a, b) => b.mapToItem(list.contentItem, 0, 0).y - a.mapToItem(list.contentItem, 0, 0).y)
            const bar = bars.length > 0 ? bars[0] : null
            return bar && bar.mapToItem(list.contentItem, 0, 0).y > named(list, "transcriptEnd").mapToItem(list.contentItem, 0, 0).y - 400 ? bar : null
        }
        tryVerify(() => stoppedBar() !== null && stoppedBar().model.revealed && stoppedBar().opacity === 1, 3000,
                  "the stopped reply's action bar shown")
        // Watched for a while, through every relayout the stop brings: the list rests at its
        // end, neither short of it nor past it over blank space.
        const atItsEnd = () => endInView(view) && Math.abs(list.contentY - list.endY()) <= 1
        for (let elapsed = 0; elapsed < 1200; elapsed += 40) {
            wait(40)
            if (!list.moving)
                verify(atItsEnd(), "at the end " + elapsed + " ms after the bar showed: at " + list.contentY + ", end " + list.endY())
        }
        const barY = stoppedBar().mapToItem(list, 0, 0).y
        verify(barY > list.height / 2 && barY + stoppedBar().height <= list.height, "the bar at the bottom, at " + barY)
        verify(view.viewModel.isNearBottom)
        compare(view.viewModel.showJumpToLatest, false)
    }

    function test_emptyConversationShowsTheWelcomeAndTheErrorLine() {
        const view = createTemporaryObject(chatComponent, testCase, { engine: ChatTest.newEngine() })
        const list = named(view, "transcript")
        tryVerify(() => findChild(view, "emptyChatProviderState") !== null)
        compare(list.headerItem.height, list.height - 24)
        compare(named(view, "errorLine").visible, false)
    }

    function test_streamingShowsTheTextAsWrittenWithACursor() {
        const bubble = createTemporaryObject(assistantComponent, testCase, { text: "A **bold** move", isStreaming: true })
        const message = named(bubble, "markdownMessage")
        compare(named(message, "streamingTailText").text, "A **bold** move")
        verify(named(message, "streamingText").visible)
        verify(!named(message, "blockColumn").visible)
        verify(!named(bubble, "actionBarSlot").present)
        verify(named(bubble, "generatingIndicator").visible)

        // Paragraphs already complete stay as they are while the tail grows.
        bubble.text = "First part.\n\nSecond"
        tryVerify(() => findChild(message, "streamingSettledText") !== null)
        compare(named(message, "streamingSettledText").text, "First part.")
        compare(named(message, "streamingTailText").text, "Second")
    }

    // In the transcript a streaming reply's pieces follow the row's text as it grows, though its
    // refreshes reach the row without the text (only its first words, then the finished text).
    function test_aStreamingRowShowsWhatIsAppendedUntilItEnds() {
        const engine = ChatTest.newEngine()
        const view = createTemporaryObject(chatComponent, testCase, { engine: engine })
        const list = named(view, "transcript")
        verify(ChatTest.startHangingRun())
        tryCompare(list, "count", 2)
        tryVerify(() => engine.isRunning)
        const bubble = () => list.itemAtIndex(1)
        verify(ChatTest.appendText(1, "First **words**"))
        tryCompare(named(bubble(), "streamingTailText"), "text", "First **words**")
        verify(named(bubble(), "markdownMessage").visible)
        verify(ChatTest.appendText(1, " and more.\n\nA second"))
        verify(ChatTest.appendText(1, " paragraph"))
        tryVerify(() => findChild(bubble(), "streamingSettledText") !== null)
        compare(named(bubble(), "streamingTailText").text, "A second paragraph")
        compare(named(bubble(), "streamingSettledText").text, "First **words** and more.")
        // The row itself was not handed the whole text at each refresh.
        compare(bubble().text, "First **words**")
        engine.cancel()
        tryVerify(() => !engine.isRunning)
        // Finished, the row has the whole text and shows its blocks.
        tryCompare(bubble(), "text", "First **words** and more.\n\nA second paragraph")
        tryVerify(() => named(bubble(), "blockColumn").visible)
    }

    function test_emptyStreamingReplyShowsOnlyTheHeaderAndBlankReplyHasNoActions() {
        const empty = createTemporaryObject(assistantComponent, testCase, { text: "", isStreaming: true })
        verify(!named(empty, "markdownMessage").visible)
        verify(named(empty, "generatingIndicator").visible)

        const blank = createTemporaryObject(assistantComponent, testCase, { text: "  \n ", isStreaming: false, blocks: ChatTest.blocks("  \n ") })
        verify(named(blank, "markdownMessage").visible)
        verify(!named(blank, "actionBarSlot").present)
        verify(!named(blank, "generatingIndicator").visible)
    }

    function test_userBubbleDrawsImagesAndTextOnly() {
        ChatTest.newEngine()
        const view = createTemporaryObject(chatComponent, testCase, { engine: ChatTest.newEngine() })
        ChatTest.seed([
            { role: "user", text: "", images: 2, brokenImages: 1 },
            { role: "user", text: "", files: 1 },
            { role: "user", text: "   " },
        ])
        const list = named(view, "transcript")
        tryCompare(list, "count", 3)
        const columns = allNamed(list.contentItem, "userColumn")
        compare(columns.length, 3)
        const rowOf = column => column.parent.parent
        columns.sort((a, b) => rowOf(a).y - rowOf(b).y)
        // Two thumbnails decode; the broken one is left out; no text bubble.
        tryVerify(() => allNamed(columns[0], "thumbnail").filter(t => t.visible).length === 2, 5000)
        const shown = allNamed(columns[0], "thumbnail").filter(t => t.visible)
        verify(shown.every(t => t.width <= 220 && t.height <= 280))
        verify(!named(columns[0], "userTextBubble").visible)
        // A text file alone draws nothing.
        compare(columns[1].height, 0)
        // Spaces still make a bubble.
        verify(named(columns[2], "userTextBubble").visible)
    }

    function test_workingRowShowsTheStatusWithoutItsEllipsis() {
        const row = createTemporaryObject(workingComponent, testCase, { statusMessage: "Thinking\u2026", statusChangedAt: new Date() })
        compare(named(row, "workingStatusText").text, "Thinking")
        compare(row.Accessible.name, "Thinking\u2026")
        compare(named(row, "workingElapsedText").visible, false)
    }

    function test_errorLineShakesOnlyWhenOneErrorReplacesAnother() {
        const line = createTemporaryObject(errorComponent, testCase, { message: "" })
        let maxOffset = 0
        const track = () => maxOffset = Math.max(maxOffset, Math.abs(line.offset))
        line.offsetChanged.connect(track)

        line.message = "First failure"
        tryCompare(line, "presence", 1)
        compare(maxOffset, 0)
        compare(line.shakes, 0)

        line.message = "Second failure"
        tryCompare(line, "shakes", 1)
        verify(maxOffset > 2)
        compare(line.offset, 0) // at rest: sin of a whole multiple of 4π

        maxOffset = 0
        line.message = "Second failure" // the same text: nothing
        wait(350)
        compare(line.shakes, 1)
        compare(maxOffset, 0)

        // Cleared and shown anew: a fresh counter, no shake on appearing.
        line.message = ""
        tryCompare(line, "visible", false)
        line.message = "Third failure"
        tryCompare(line, "presence", 1)
        compare(line.shakes, 0)

        ChatTest.setReduceMotion(true)
        line.message = "Fourth failure"
        wait(350)
        compare(line.offset, 0)
        compare(maxOffset, 0)
    }
}
