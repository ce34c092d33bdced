import QtQuick
import QtTest
import Quorspan.Kit
import Quorspan.Chat
import Quorspan.ChatTest

// A finished reply's blocks and the card of a code block: what each kind draws, what the reply
// text can never do (load, run), and what copying leaves on the clipboard.
TestCase {
    id: testCase
    name: "ReplyRendering"
    width: 700
    height: 900
    visible: true
    when: windowShown

    Component {
        id: messageComponent
        MarkdownMessage { width: 500; streaming: false }
    }
    Component {
        id: textComponent
        MarkdownText { }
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
    function show(text) {
        const message = createTemporaryObject(messageComponent, testCase, { text: text, blocks: ChatTest.blocks(text) })
        verify(message)
        waitForRendering(message)
        return message
    }

    function test_everyKindDrawsItsOwnView() {
        const message = show("# Title\n\nSome **bold** words and [a link](https://example.com).\n\n- one\n- two\n\n5. a\n7. b\n\n```json\n{}\n```\n\n> quoted\n\n---\n\n| A | B |\n|---|---|\n| 1 | 2 |\n| 3 | 4 |\n| 5 | 6 |\n\n### Small")
        for (const name of ["headingBlock", "paragraphBlock", "unorderedListBlock", "orderedListBlock", "codeBlock", "quoteBlock", "dividerBlock", "tableBlock"])
            verify(allNamed(message, name).length > 0, name)

        // Markup is styling, not text.
        const paragraph = named(message, "paragraphBlock")
        compare(paragraph.Accessible.name, "Some bold words and a link.")
        verify(paragraph.text.indexOf("<b>bold</b>") >= 0)
        // Rich text colours its links from the markup: the accent.
        verify(paragraph.text.indexOf("color:" + QuorTheme.accent.toString().slice(0, 7)) >= 0, paragraph.text)
        compare(paragraph.textFormat, Text.RichText)

        // Badges count from 1 whatever the text wrote; a bullet list has dots.
        const ordered = named(message, "orderedListBlock")
        const badges = allNamed(ordered, "listBadge").filter(badge => badge.visible)
        compare(badges.map(badge => badge.children[0].text), ["1", "2"])
        // Its digits take their colour from the contrast engine against the badge's fill.
        for (const badge of badges) {
            verify(Qt.colorEqual(badge.children[0].color, QuorKitRules.labelOn(badge.color, QuorTheme.accentOnAccent)))
            verify(QuorKitRules.contrastRatio(badge.children[0].color, badge.color) >= 4.5)
        }
        compare(allNamed(named(message, "unorderedListBlock"), "listBullet").filter(dot => dot.visible).length, 2)

        // Levels 1 and 2 sit 2 points lower; level 3 does not.
        const headings = allNamed(message, "headingBlock")
        compare(headings.map(h => h.topInset), [2, 0])

        // The first and third body rows are shaded, the second not; the header has its tint.
        const table = named(message, "tableBlock")
        const shades = allNamed(table, "tableBodyRow").map(row => named(row, "rowShade").visible)
        compare(shades, [true, false, true])
        verify(named(named(table, "tableHeaderRow"), "rowShade").visible)
    }

    // One pointer handler serves a table: the pointer still finds a cell's link, and only link
    // cells tint theirs.
    function test_tablePointerFindsCellLinks() {
        const message = show("| Name | **Bold** | Site |\n|---|---|---|\n| plain words in a cell long enough to wrap onto a second line here | *x* | [docs](https://example.com/docs) |")
        const table = named(message, "tableBlock")
        const texts = allNamed(table, "tableCellText")
        compare(texts.length, 6)
        compare(texts.map(text => text.Accessible.name), ["Name", "Bold", "Site", "plain words in a cell long enough to wrap onto a second line here", "x", "docs"])
        verify(texts[5].text.indexOf("color:" + QuorTheme.accent.toString().slice(0, 7)) >= 0, texts[5].text)

        // Over the link: the pointing hand; off it: the arrow.
        const link = texts[5]
        mouseMove(link, 4, link.height / 2)
        tryCompare(table, "hoveredLink", "https://example.com/docs")
        mouseMove(texts[3], 2, 2)
        tryCompare(table, "hoveredLink", "")
    }

    // A plain cell is plain text (no document to parse and lay out); only a cell with styling or
    // a link is rich text. Both kinds keep the table's line height, so a row is as tall either way.
    function test_tableCellsAreRichOnlyWhereStyled() {
        const message = show("| Name | **Bold** | Site |\n|---|---|---|\n| plain words in a cell long enough to wrap onto a second line here | `x` | [docs](https://example.com/docs) |")
        const texts = allNamed(named(message, "tableBlock"), "tableCellText")
        compare(texts.map(text => text.textFormat), [Text.PlainText, Text.RichText, Text.PlainText, Text.PlainText, Text.RichText, Text.RichText])
        compare(texts[0].text, "Name")
        compare(texts[0].height, texts[1].height)
        compare(texts[3].lineCount, 2)
        compare(texts[3].height, texts[4].height + texts[3].lineHeight)
    }

    // Code and table cards round their corners without an offscreen layer: what is behind a card
    // shows in its corners, on every scene graph.
    function hasLayer(item) {
        if (item.layer && item.layer.enabled)
            return true
        for (let i = 0; i < item.children.length; ++i) {
            if (hasLayer(item.children[i]))
                return true
        }
        return false
    }
    function test_cardsRoundTheirCornersWithoutALayer() {
        const message = show("```\nsome code\n```\n\n| A | B |\n|---|---|\n| 1 | 2 |\n| 3 | 4 |")
        message.x = 40
        waitForRendering(message)
        const window = grabImage(testCase)
        for (const name of ["codeBlock", "tableBlock"]) {
            const card = named(message, name)
            verify(!hasLayer(card), name)
            const at = card.mapToItem(testCase, 0, 0)
            // Beside the card and in its corners: the same background.
            const behind = String(window.pixel(at.x - 20, at.y + 1))
            compare(String(window.pixel(at.x + 1, at.y + 1)), behind, name + " top left")
            compare(String(window.pixel(at.x + card.width - 2, at.y + 1)), behind, name + " top right")
            compare(String(window.pixel(at.x + 1, at.y + card.height - 2)), behind, name + " bottom left")
            // Inside, the card.
            verify(String(window.pixel(at.x + 14, at.y + card.height / 2)) !== behind, name + " inside")
        }
    }

    // A block's styled text is exactly as tall as its lines, as made and after the width changes.
    function test_styledTextsAreAsTallAsTheirLines() {
        const message = show("A paragraph long enough to wrap onto several lines once the reply gets narrow, "
                             + "with **bold** words in it.\n\n> A quote that wraps as well when the reply gets narrow.")
        const paragraph = named(message, "paragraphBlock")
        const quoteCard = named(message, "quoteBlock")
        const quote = Array.from(quoteCard.children).find(child => child.textFormat === Text.RichText)
        verify(quote)
        const wide = paragraph.height
        for (const text of [paragraph, quote]) {
            verify(text.contentHeight > 0)
            compare(text.height, text.implicitHeight)
        }
        message.width = 160
        waitForRendering(message)
        verify(paragraph.height > wide, paragraph.height + " after " + wide)
        for (const text of [paragraph, quote])
            compare(text.height, text.implicitHeight)
        compare(quoteCard.height, quote.height + 18)
    }

    // A paragraph or heading too long for one text item is drawn as several, whose lines follow
    // one another as one text's do: no space between them, the next block spaced as usual.
    function test_aLongParagraphsRowsReadAsOneParagraph_data() {
        return [{ tag: "paragraph", prefix: "", name: "paragraphBlock" }, { tag: "heading", prefix: "## ", name: "headingBlock" }]
    }
    function test_aLongParagraphsRowsReadAsOneParagraph(data) {
        const words = Array.from({ length: 1800 }, (_, i) => "word" + i).join(" ")
        const message = show(data.prefix + words + "\n\nAfter.")
        const textOf = row => row.textFormat === Text.RichText ? row : Array.from(row.children).find(child => child.textFormat === Text.RichText)
        const rows = allNamed(message, data.name).filter(row => textOf(row).Accessible.name !== "After.").sort((a, b) => a.y - b.y)
        verify(rows.length >= 4, rows.length)
        const texts = rows.map(textOf)
        compare(texts.map(text => text.Accessible.name).join(" "), words)
        // One text item holding the same lines, each piece's words on lines of their own.
        const span = "<span style=\"white-space:pre-wrap\">"
        const joined = span + texts.map(text => text.html.slice(span.length, -"</span>".length)).join("<br>") + "</span>"
        const whole = createTemporaryObject(textComponent, testCase, { html: joined, font: texts[0].font, lineSpacingExtra: texts[0].lineSpacingExtra })
        whole.width = texts[0].width
        const first = rows[0], last = rows[rows.length - 1]
        compare(last.y + last.height - first.y, whole.height + (first.topInset ?? 0))
        const after = allNamed(message, "paragraphBlock").find(row => row.Accessible.name === "After.")
        verify(after)
        compare(after.y, last.y + last.height + after.parent.spacing)
    }

    function test_aWideTableScrollsOnItsOwn() {
        const wide = "| " + Array(8).fill("a long header text here").join(" | ") + " |\n|" + Array(8).fill("---").join("|") + "|\n| " + Array(8).fill("x").join(" | ") + " |"
        const message = show("Before\n\n" + wide + "\n\nAfter")
        const scroller = named(message, "tableScroller")
        verify(scroller.contentWidth > scroller.width)
        verify(scroller.interactive)
        const before = message.mapToItem(null, 0, 0)
        scroller.contentX = scroller.contentWidth - scroller.width
        compare(message.mapToItem(null, 0, 0), before)
        compare(named(message, "paragraphBlock").x, 0)
    }

    function test_replyTextLoadsNothingAndRunsNothing() {
        const base = "http://127.0.0.1:" + ChatTest.listeningPort() + "/"
        ChatTest.clearRequests()
        const message = show("<img src=\"" + base + "p.png\"> and <a href=\"" + base + "a\">link</a>\n\n![the alt text](" + base + "p.png)\n\n- ![in a list](" + base + "q.png)\n\n> ![quoted](" + base + "r.png)")
        const paragraphs = allNamed(message, "paragraphBlock")
        compare(paragraphs[0].Accessible.name, "<img src=\"" + base + "p.png\"> and <a href=\"" + base + "a\">link</a>")
        compare(paragraphs[1].Accessible.name, "the alt text")
        wait(300)
        compare(ChatTest.requests(), [])
    }

    function test_codeCardsLabelTheLanguageAndCopyRedacted() {
        const key = "sk-live0123456789abcdefghijklmnopqrstuv"
        const message = show("```json\n{\"key\": \"" + key + "\"}\n```\n\n```\n" + "x".repeat(300) + "\n```\n\n```PyThon\n```")
        const cards = allNamed(message, "codeBlock")
        compare(cards.map(card => named(card, "codeLanguage").text), ["JSON", "CODE", "PYTHON"])

        mouseClick(named(cards[0], "copyCodeButton"))
        compare(ChatTest.clipboardText(), ChatTest.redacted("{\"key\": \"" + key + "\"}"))
        verify(ChatTest.clipboardText().indexOf(key) < 0)
        compare(named(cards[0], "codeText").text, "{\"key\": \"" + key + "\"}")
        compare(named(cards[0], "copyCodeButton").Accessible.name, "Copy code")
        verify(named(cards[0], "copyCodeSymbol").width >= 14)

        // A long line scrolls inside its card; the header stays put.
        const scroller = named(cards[1], "codeScroller")
        verify(scroller.contentWidth > scroller.width)
        const label = named(cards[1], "codeLanguage")
        const labelAt = label.mapToItem(null, 0, 0)
        scroller.contentX = 400
        compare(label.mapToItem(null, 0, 0), labelAt)
        compare(named(cards[1], "codeText").lineCount, 1)

        // An empty block copies an empty text.
        mouseClick(named(cards[2], "copyCodeButton"))
        compare(ChatTest.clipboardText(), "")
    }

    // Code and tables scroll sideways with Shift and the wheel, and with a horizontal wheel; a plain
    // vertical wheel leaves them where they are.
    function test_sidewaysScrollersTakeShiftWheel() {
        const wide = "| " + Array(8).fill("a long header text here").join(" | ") + " |\n|" + Array(8).fill("---").join("|") + "|\n| " + Array(8).fill("x").join(" | ") + " |"
        const message = show("```\n" + "x".repeat(300) + "\n```\n\n" + wide)
        for (const scroller of [named(message, "codeScroller"), named(message, "tableScroller")]) {
            verify(scroller.contentWidth > scroller.width)
            const x = scroller.width / 2
            const y = scroller.height / 2
            mouseWheel(scroller, x, y, 0, -120)
            compare(scroller.contentX, 0, "a plain wheel does not move it sideways")
            mouseWheel(scroller, x, y, 0, -120, Qt.NoButton, Qt.ShiftModifier)
            verify(scroller.contentX > 0, "Shift and the wheel move it sideways")
            const moved = scroller.contentX
            mouseWheel(scroller, x, y, 0, 120, Qt.NoButton, Qt.ShiftModifier)
            tryVerify(() => scroller.contentX < moved)
            for (let i = 0; i < 40; ++i)
                mouseWheel(scroller, x, y, 0, 120, Qt.NoButton, Qt.ShiftModifier)
            compare(scroller.contentX, 0, "never past its start")
            mouseWheel(scroller, x, y, -120, 0)
            tryVerify(() => scroller.contentX > 0, 2000, "a horizontal wheel moves it too")
        }
    }
}
