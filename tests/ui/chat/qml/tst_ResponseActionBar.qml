import QtQuick
import QtQuick.Controls
import QtTest
import Quorspan.Kit
import Quorspan.Chat
import Quorspan.ChatTest

// The action bar in the transcript: its controls, its menus as the engine's state shapes them,
// and the sheets it opens.
TestCase {
    id: testCase
    name: "ResponseActionBar"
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
    function barFor(text) {
        const engine = ChatTest.newEngine()
        const view = createTemporaryObject(chatComponent, testCase, { engine: engine })
        ChatTest.seed([{ role: "user", text: "Question" }, { role: "assistant", text: text }])
        const list = named(view, "transcript")
        tryCompare(list, "count", 2)
        tryVerify(() => allNamed(list.contentItem, "responseActionBar").length === 1)
        return { view: view, engine: engine, bar: allNamed(list.contentItem, "responseActionBar")[0] }
    }
    function shownTexts(menu) {
        const texts = []
        for (let i = 0; i < menu.count; ++i) {
            const item = menu.itemAt(i)
            if (item.shown && item.height > 0)
                texts.push(item instanceof MenuSeparator ? "-" : item.text)
        }
        return texts
    }

    function test_theBarShowsItsControlsAfterItsDelay() {
        const found = barFor("An answer.")
        const bar = found.bar
        verify(!bar.model.revealed)
        tryVerify(() => bar.model.revealed && bar.opacity === 1, 2000)
        const controls = ["rateButton", "shareButton", "moreButton"].map(name => named(bar, name))
        compare(controls.map(c => c.Accessible.name), ["Rate response", "Share response", "More response actions"])
        compare(named(bar, "rateButton").Accessible.description, "No rating")
        // No read-aloud service: no listen control.
        verify(!named(bar, "listenButton").visible)
    }

    function test_reduceMotionShowsTheBarAtOnce() {
        ChatTest.setReduceMotion(true)
        const found = barFor("An answer.")
        verify(found.bar.model.revealed)
    }

    function test_menusFollowTheRatingAndTheRun() {
        const found = barFor("An answer.")
        const rating = named(found.bar, "ratingMenu")
        compare(shownTexts(rating), ["Good response", "Bad response", "Report issue"])
        ChatTest.setFeedback(1, "good")
        tryCompare(found.bar.model, "ratingIcon", "checkmark.circle.fill")
        compare(shownTexts(rating), ["Good response", "Bad response", "Report issue", "-", "Clear feedback"])

        const more = named(found.bar, "moreMenu")
        compare(shownTexts(more), ["Copy response", "Copy as Markdown", "Select text", "-", "Regenerate", "Continue response",
                                   "Create branch", "View details", "Report", "-", "Delete response"])
        verify(ChatTest.startHangingRun())
        tryCompare(found.bar.model, "isRunning", true)
        compare(shownTexts(more), ["Copy response", "Copy as Markdown", "Select text", "-", "View details", "Report"])
        found.engine.cancel()
        tryCompare(found.bar.model, "isRunning", false)
    }

    // A reply taller than the transcript, its bar at the transcript's end by the composer, and the
    // composer focused, its card grown and at rest.
    function barOverAFocusedComposer() {
        const found = barFor(Array.from({length: 40}, (_, i) => "Paragraph " + (i + 1)).join("\n\n"))
        verify(ChatTest.connectProvider("openai"))
        const card = named(found.view, "composerCard")
        found.collapsedHeight = card.height
        mouseClick(named(found.view, "composerField"))
        tryVerify(() => found.view.viewModel.composerFocused)
        let cardHeight = -1
        tryVerify(() => {
            const settled = card.height > found.collapsedHeight + 20 && Math.abs(card.height - cardHeight) < 0.5
            cardHeight = card.height
            return settled
        }, 3000, "the focused card grown and at rest")
        tryVerify(() => found.bar.model.revealed && found.bar.opacity === 1, 2000)
        // The list follows its end as the card grows: the bar at rest too.
        const button = named(found.bar, "moreButton")
        let buttonY = -1
        let stillFor = 0
        tryVerify(() => {
            const y = button.mapToItem(null, 0, 0).y
            stillFor = Math.abs(y - buttonY) < 0.5 ? stillFor + 1 : 0
            buttonY = y
            return stillFor >= 6
        }, 5000, "the bar at rest")
        found.card = card
        found.cardHeight = cardHeight
        return found
    }
    function entryOf(menu, text) {
        for (let i = 0; i < menu.count; ++i)
            if (menu.itemAt(i).text === text)
                return menu.itemAt(i)
        verify(false, text)
    }

    // A bar's menu opened by a click over the focused composer only borrows the keys: the card
    // keeps its look, so the transcript's end, with the bar, stays where it is and the menu by
    // its button. Escape closes the menu and gives the keys back to the composer.
    function test_anOpenMenuStaysByItsButton_data() {
        return [
            {tag: "rating", button: "rateButton", menu: "ratingMenu", item: "Good response"},
            {tag: "more", button: "moreButton", menu: "moreMenu", item: "Select text"},
        ]
    }
    function test_anOpenMenuStaysByItsButton(data) {
        const found = barOverAFocusedComposer()
        const button = named(found.bar, data.button)
        mouseClick(button)
        const menu = named(found.bar, data.menu)
        tryVerify(() => menu.opened)
        const entry = entryOf(menu, data.item)
        const buttonAt = button.mapToItem(null, 0, 0)
        const entryAt = entry.mapToItem(null, 0, 0)
        // Watched frame by frame for the time the card would take to fold.
        let barMoved = 0
        let entryMoved = 0
        for (let elapsed = 0; elapsed < 800; elapsed += 20) {
            wait(20)
            const b = button.mapToItem(null, 0, 0)
            const e = entry.mapToItem(null, 0, 0)
            barMoved = Math.max(barMoved, Math.abs(b.y - buttonAt.y))
            entryMoved = Math.max(entryMoved, Math.abs(e.x - entryAt.x), Math.abs(e.y - entryAt.y))
        }
        verify(menu.visible, "the menu is still open")
        fuzzyCompare(found.card.height, found.cardHeight, 0.5)
        verify(barMoved < 0.5, "the bar moved by " + barMoved)
        verify(entryMoved < 0.5, "the menu item moved by " + entryMoved)
        // Beside its button, above it where it does not fit below, never over it.
        const menuTop = menu.contentItem.mapToItem(null, 0, 0).y - menu.topPadding
        const menuBottom = menuTop + menu.height
        verify(menuBottom <= buttonAt.y + 1 || menuTop >= buttonAt.y + button.height - 1,
               "the menu (" + menuTop + " to " + menuBottom + ") over its button at " + buttonAt.y)
        // The pointer still on the button shows no tip over the menu.
        mouseMove(button)
        tryVerify(() => button.hovered)
        verify(!button.ToolTip.visible, "no tip while the menu is open")

        keyClick(Qt.Key_Escape)
        tryVerify(() => !menu.visible)
        tryVerify(() => named(found.view, "composerField").activeFocus, 1000, "the keys back in the composer")
        verify(found.view.viewModel.composerFocused)
        wait(300)
        fuzzyCompare(found.card.height, found.cardHeight, 0.5)
    }

    // From the keyboard the keys go through the bar: the menu takes them with the arrows and
    // Escape, and gives them back to its button.
    function test_aMenuOpenedFromTheKeyboardTakesTheKeys() {
        const found = barOverAFocusedComposer()
        const button = named(found.bar, "moreButton")
        button.forceActiveFocus(Qt.TabFocusReason)
        tryVerify(() => !found.view.viewModel.composerFocused, 1000, "the keys left the composer")
        keyClick(Qt.Key_Space)
        const menu = named(found.bar, "moreMenu")
        tryVerify(() => menu.opened)
        keyClick(Qt.Key_Down)
        tryVerify(() => menu.currentIndex >= 0, 1000, "the arrows move through the menu")
        keyClick(Qt.Key_Escape)
        tryVerify(() => !menu.visible)
        tryVerify(() => button.activeFocus, 1000, "the keys back on the button")
    }

    function test_selectTextShowsTheReplyAsWrittenAndDoneCloses() {
        const text = "# Head\n\n```\nkey sk-live0123456789abcdefghijklmnopqrstuv\n```\n**bold**"
        const found = barFor(text)
        found.bar.model.selectText()
        const sheet = named(found.bar, "selectTextSheet")
        tryVerify(() => sheet.opened)
        compare(findChild(sheet.contentItem, "selectableReply").text, text)
        const done = findChild(sheet.contentItem, "selectTextDone")
        verify(done instanceof QuorDoneButton, "the kit's Done")
        mouseClick(done)
        tryVerify(() => !sheet.visible)
        compare(found.bar.model.showSelectText, false)
    }

    function test_detailsSheetListsTheReplyAndTheModel() {
        const found = barFor("Hello,  world\n\nfoo")
        found.bar.model.viewDetails()
        const sheet = named(found.bar, "responseDetailsSheet")
        tryVerify(() => sheet.opened)
        const labels = found.bar.model.detailsResponse.map(row => row.label + "=" + row.value)
        compare(labels.slice(0, 2), ["Characters=18", "Words=3"])
        compare(found.bar.model.detailsModel.map(row => row.label), ["Provider", "Model"])
        keyClick(Qt.Key_Escape)
        tryVerify(() => !sheet.visible)
        compare(found.bar.model.showDetails, false)
    }

    function test_shareOffersTheRedactedTextAndStaysUntilDismissed() {
        const text = "Key sk-live0123456789abcdefghijklmnopqrstuv"
        const found = barFor(text)
        tryVerify(() => found.bar.model.revealed)
        mouseClick(named(found.bar, "shareButton"))
        const sheet = named(found.bar, "responseShareSheet")
        tryVerify(() => sheet.opened)
        const entries = allNamed(sheet.contentItem, "shareEntry")
        compare(entries.length, 1)
        compare(entries[0].modelData.text, ChatTest.redacted(text))
        verify(entries[0].modelData.text.indexOf("sk-live") < 0)
        compare(found.bar.model.shareTick, 1)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !sheet.visible)
        compare(found.bar.model.showShareSheet, false)
    }

    // One row's sheet is as tall as its title and the row (not a box with room for more), and
    // closes with the kit's "Done" in its title bar.
    function test_shareSheetFitsItsRowAndClosesWithDone() {
        const found = barFor("A short reply")
        tryVerify(() => found.bar.model.revealed)
        mouseClick(named(found.bar, "shareButton"))
        const sheet = named(found.bar, "responseShareSheet")
        tryVerify(() => sheet.opened)
        const entry = allNamed(sheet.contentItem, "shareEntry")[0]
        const done = findChild(sheet.contentItem, "shareDoneButton")
        verify(done instanceof QuorDoneButton, "the kit's Done")
        verify(entry.visible)
        verify(sheet.height < 180, "the sheet is " + sheet.height + " high for one row")
        mouseClick(done)
        tryVerify(() => !sheet.visible)
        compare(found.bar.model.showShareSheet, false)
    }

    // The texts of the showing buttons in the window's overlay, where the in-window dialogs live.
    function overlayButtonTexts(item) {
        let texts = []
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (!child.visible)
                continue
            if (typeof child.pressed === "boolean" && typeof child.text === "string" && child.text !== "")
                texts.push(child.text)
            texts = texts.concat(overlayButtonTexts(child))
        }
        return texts
    }

    function test_shareSaveDialogConfirmsWithSave() {
        const found = barFor("Some reply to keep")
        tryVerify(() => found.bar.model.revealed)
        mouseClick(named(found.bar, "shareButton"))
        const sheet = named(found.bar, "responseShareSheet")
        tryVerify(() => sheet.opened)
        const saveButton = allNamed(sheet.contentItem, "shareEntrySave")[0]
        verify(saveButton)
        const overlay = sheet.Overlay.overlay
        const before = overlayButtonTexts(overlay).length
        mouseClick(saveButton)
        tryVerify(() => overlayButtonTexts(overlay).length > before)
        const texts = overlayButtonTexts(overlay)
        verify(texts.indexOf("Save") >= 0, texts.join(" | "))
        verify(texts.indexOf("Open") < 0, texts.join(" | "))
    }
}
