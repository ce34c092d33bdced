import QtQuick
import QtTest
import Quorspan.Chat
import Quorspan.Kit
import Quorspan.Models
import Quorspan.ChatTest

TestCase {
    id: testCase
    name: "ChatView"
    width: 1000
    height: 760
    visible: true
    when: windowShown

    Component {
        id: chatComponent
        ChatView {
            width: testCase.width
            height: testCase.height
        }
    }

    // The chat's views lay out without feeding back on themselves: a binding loop (the
    // composer's editor height asked for while it was being written) fails the test.
    function init() {
        failOnWarning(/Binding loop detected/)
    }

    function makeView(connected) {
        const engine = ChatTest.newEngine()
        for (const id of connected ?? [])
            verify(ChatTest.connectProvider(id))
        const view = createTemporaryObject(chatComponent, testCase, { engine: engine })
        verify(view)
        return view
    }
    function named(view, name) {
        const found = findChild(view, name)
        verify(found, name)
        return found
    }
    function type(text) {
        for (const c of text)
            keyClick(c)
    }
    function cleanup() {
        ChatTest.setReduceMotion(false)
    }

    function test_draftSurvivesARestart() {
        let view = makeView(["openai"])
        const field = named(view, "composerField")
        mouseClick(field)
        tryVerify(() => view.viewModel.composerFocused)
        type("Pack for the trip")
        compare(view.viewModel.draft, "Pack for the trip")
        view.destroy()
        wait(20)

        ChatTest.restart()
        verify(ChatTest.stateFileExists())
        view = makeView(["openai"])
        compare(named(view, "composerField").text, "Pack for the trip")
        compare(view.viewModel.draft, "Pack for the trip")
        view.viewModel.draft = ""
    }

    function test_headerControlsCarryTheirLabels() {
        const view = makeView([])
        const expected = [["historyButton", "Open chats"], ["homeButton", "Home"],
                          ["newConversationButton", "New Conversation"], ["settingsButton", "Settings"]]
        for (const [name, label] of expected)
            compare(named(view, name).Accessible.name, label)
        compare(named(view, "chatTitle").text, "Quorspan")
        compare(named(view, "chatTitle").Accessible.role, Accessible.Heading)
    }

    function test_sheetsOpenByTheirFlagAndDismissalResetsIt_data() {
        return [
            { tag: "settings", flag: "showSettings", sheet: "settingsSheet", title: "Settings" },
            { tag: "model picker", flag: "showModelPicker", sheet: "modelPickerSheet", title: "Model" },
            { tag: "provider setup", flag: "showConnectProvider", sheet: "connectProviderSheet", title: "Connect a provider" },
            // Empty while the engine holds no decision.
            { tag: "route explanation", flag: "showRouterExplanation", sheet: "routerExplanationSheet", title: "" },
            { tag: "trust page", flag: "showTrustCenter", sheet: "trustCenterSheet", title: "Privacy & Routing" },
        ]
    }
    function test_sheetsOpenByTheirFlagAndDismissalResetsIt(data) {
        const view = makeView([])
        const sheet = named(view, data.sheet)
        verify(!sheet.visible)
        view.viewModel[data.flag] = true
        tryVerify(() => sheet.opened)
        const title = findChild(sheet.contentItem, "sheetTitle") || findChild(sheet.contentItem, "listScreenTitle")
        compare(title ? title.text : "", data.title)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !sheet.visible)
        compare(view.viewModel[data.flag], false)

        // And open again: the flag still drives it.
        view.viewModel[data.flag] = true
        tryVerify(() => sheet.opened)
        view.viewModel[data.flag] = false
        tryVerify(() => !sheet.visible)
    }

    function test_browseAllModelsOpensThePickerAndEscapeClosesIt() {
        const view = makeView(["openai"])
        mouseClick(named(view, "composerField"))
        tryVerify(() => view.viewModel.composerFocused)
        const chip = named(view, "modelChipSlot")
        tryVerify(() => chip.visible)
        // The card grows as it takes the focus; the chip is clicked where it comes to rest.
        tryVerify(() => chip.mapToItem(view, 0, chip.height).y <= view.height, 3000, "the chip inside the view")
        mouseClick(chip)
        tryVerify(() => chip.openMenu !== null && chip.openMenu.opened)
        const menu = chip.openMenu
        let browse = null
        for (let i = 0; i < menu.count; ++i) {
            if (menu.itemAt(i).text === "Browse all models\u2026")
                browse = menu.itemAt(i)
        }
        verify(browse !== null)
        mouseClick(browse)
        const sheet = named(view, "modelPickerSheet")
        tryVerify(() => sheet.opened)
        compare(view.viewModel.showModelPicker, true)
        verify(findChild(sheet.contentItem, "pickerSearchField"))
        keyClick(Qt.Key_Escape)
        tryVerify(() => !sheet.visible)
        compare(view.viewModel.showModelPicker, false)
    }

    // "Providers & API Keys" over the picker, inside the chat's sheet: the wheel scrolls it, and
    // the custom endpoint's key editor, once opened, can be brought wholly inside the sheet.
    function test_providersAndKeysOverThePickerScrollWithTheWheel() {
        const view = makeView(["openai"])
        view.viewModel.showModelPicker = true
        const sheet = named(view, "modelPickerSheet")
        tryVerify(() => sheet.opened)
        const pickerSheet = named(sheet.contentItem, "chatModelPickerSheet")
        pickerSheet.picker.openConfiguration("anthropic")
        const providers = named(pickerSheet, "configurationSheet")
        tryVerify(() => providers.opened)
        const scroller = named(providers.contentItemLoaded, "providerManagementScroller")
        tryVerify(() => scroller.contentHeight > scroller.height)
        compare(scroller.contentY, 0)
        const centre = scroller.mapToItem(view, scroller.width / 2, scroller.height / 2)
        mouseWheel(view, centre.x, centre.y, 0, -120)
        tryVerify(() => scroller.contentY > 0, 2000, "a wheel notch scrolls the page")

        // Open the custom endpoint's editor and scroll to the end: "Save" lies inside the sheet.
        const custom = named(providers.contentItemLoaded, "providerrow-custom")
        for (let i = 0; i < 40 && !scroller.atYEnd; ++i)
            mouseWheel(view, centre.x, centre.y, 0, -120)
        tryVerify(() => scroller.atYEnd)
        mouseClick(named(custom, "rowButton"))
        tryVerify(() => named(custom, "keyEditor").visible)
        for (let i = 0; i < 40; ++i)
            mouseWheel(view, centre.x, centre.y, 0, -120)
        const save = named(custom, "saveKey")
        const bounds = providers.contentItem.mapToItem(view, 0, 0, providers.contentItem.width, providers.contentItem.height)
        tryVerify(() => {
            const r = save.mapToItem(view, 0, 0, save.width, save.height)
            return r.y >= bounds.y && r.y + r.height <= bounds.y + bounds.height
        }, 2000, "Save inside the sheet")

        // Escape closes only the sheet above; the picker stays, and Escape then closes it.
        keyClick(Qt.Key_Escape)
        tryVerify(() => !providers.visible)
        wait(50)
        verify(sheet.visible)
        verify(sheet.modal)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !sheet.visible)
    }

    function test_settingsOpensFromTheHeaderAndClosesWithItsButton() {
        const view = makeView([])
        mouseClick(named(view, "settingsButton"))
        const sheet = named(view, "settingsSheet")
        tryVerify(() => sheet.opened)
        compare(view.viewModel.showSettings, true)
        mouseClick(named(sheet.contentItem, "sheetDoneButton"))
        tryVerify(() => !sheet.visible)
        compare(view.viewModel.showSettings, false)
    }

    function test_trustPageClosesWithDone() {
        const view = makeView([])
        view.viewModel.showTrustCenter = true
        const sheet = named(view, "trustCenterSheet")
        tryVerify(() => sheet.opened)
        const done = named(sheet.contentItem, "trustCenterDoneButton")
        compare(done.text, "Done")
        verify(done instanceof QuorDoneButton, "the kit's Done")
        // In the title bar, level with the title, as on every sheet: not in a band of its own.
        const title = named(sheet.contentItem, "listScreenTitle")
        const centreY = item => item.mapToItem(view, 0, item.height / 2).y
        tryVerify(() => Math.abs(centreY(done) - centreY(title)) <= 1, 2000,
                  "Done centred at " + centreY(done) + ", the title at " + centreY(title))
        verify(done.mapToItem(view, 0, 0).x > title.mapToItem(view, 0, 0).x, "Done at the trailing end")
        mouseClick(done)
        tryVerify(() => !sheet.visible)
        compare(view.viewModel.showTrustCenter, false)
    }

    function test_theComposerSitsUnderTheTranscriptAndSendsThroughTheScreen() {
        const view = makeView(["openai"])
        const composer = named(view, "chatComposer")
        const transcript = named(view, "transcriptArea")
        verify(composer.visible)
        verify(composer.mapToItem(view, 0, 0).y >= transcript.mapToItem(view, 0, transcript.height).y - 1)
        const send = named(view, "composerPrimaryButton")
        compare(send.Accessible.name, "Send message")
        verify(!send.enabled)

        // The draft and the focus are the screen's own, both ways.
        view.viewModel.draft = "Typed elsewhere"
        compare(composer.draft, "Typed elsewhere")
        verify(send.enabled)
        composer.composer.hideKeyboard()
        compare(view.viewModel.composerFocused, false)
        view.viewModel.draft = ""
    }

    // The composer by keyboard with an empty draft: from the field, Shift+Tab reaches the model
    // chip and the attach button and Tab the microphone, the card staying open meanwhile with
    // every control it shows; the keys never rest on a control that is hidden (the hide-keyboard
    // button is no Tab stop), and the card folds once they leave it. The chip's menu opened from
    // the keyboard gives the keys back to the chip when it closes.
    function test_everyControlOfTheComposerIsReachedByTab() {
        const view = makeView(["openai"])
        view.dictation = ChatTest.newDictation()
        const field = named(view, "composerField")
        mouseClick(field)
        tryVerify(() => view.viewModel.composerFocused)
        const chip = named(view, "modelChipSlot")
        const attach = named(view, "attachMenuSlot")
        tryVerify(() => chip.visible)
        const holder = () => testCase.Window.activeFocusItem
        const shownWithKeys = () => {
            for (let at = holder(); at; at = at.parent) {
                if (!at.visible)
                    return false
            }
            return true
        }

        keyClick(Qt.Key_Backtab)
        compare(holder(), chip, "Shift+Tab from the field reaches the chip")
        wait(0)
        verify(view.viewModel.composerFocused, "the card stays open")
        verify(chip.visible && shownWithKeys())
        verify(!named(view, "hideKeyboardButton").visible)

        // Its menu, opened by keys, hands them back to it.
        keyClick(Qt.Key_Space)
        tryVerify(() => chip.openMenu !== null && chip.openMenu.opened)
        verify(view.viewModel.composerFocused)
        keyClick(Qt.Key_Escape)
        tryVerify(() => chip.openMenu === null)
        tryVerify(() => holder() === chip, 2000, "the chip has the keys back")
        verify(chip.visible)

        keyClick(Qt.Key_Backtab)
        compare(holder(), attach, "then the attach button")
        verify(chip.visible && shownWithKeys())
        keyClick(Qt.Key_Tab)
        keyClick(Qt.Key_Tab)
        compare(holder(), field, "Tab comes back to the field")
        keyClick(Qt.Key_Tab)
        compare(holder().objectName, "composerVoiceButton", "then the microphone")
        verify(shownWithKeys())

        // Out of the composer: the card folds.
        for (let i = 0; i < 6 && view.viewModel.composerFocused; ++i)
            keyClick(Qt.Key_Tab)
        verify(!view.viewModel.composerFocused, "the card folds once the keys leave it")
        verify(shownWithKeys(), "the keys rest on a shown control")
    }

    Component {
        id: scopedChatComponent
        FocusScope {
            id: scope
            required property QtObject engine
            property alias view: scoped
            width: testCase.width
            height: testCase.height
            focus: true
            ChatView {
                id: scoped
                anchors.fill: parent
                engine: scope.engine
            }
        }
    }
    // "Stop generating" pressed from the keyboard: the run ends and the button, turning into a
    // send button with nothing to send, lets go of the keys, on the window or on a scope the chat
    // lies in (a page of the window). They go to the field, without feeding back on the button's
    // state (a binding loop fails the test).
    function test_stoppingFromTheKeyboardLetsGoOfTheKeysCleanly_data() {
        return [
            { tag: "the chat in the window", scoped: false },
            { tag: "the chat in a focus scope", scoped: true },
        ]
    }
    function test_stoppingFromTheKeyboardLetsGoOfTheKeysCleanly(data) {
        let view = null
        if (data.scoped) {
            const engine = ChatTest.newEngine()
            verify(ChatTest.connectProvider("openai"))
            view = createTemporaryObject(scopedChatComponent, testCase, { engine: engine }).view
        } else {
            view = makeView(["openai"])
        }
        const field = named(view, "composerField")
        mouseClick(field)
        tryVerify(() => view.viewModel.composerFocused)
        verify(ChatTest.startHangingRun())
        tryVerify(() => view.engine.isRunning)
        const stop = named(view, "composerPrimaryButton")
        tryCompare(stop.Accessible, "name", "Stop generating")
        stop.forceActiveFocus(Qt.TabFocusReason)
        verify(view.viewModel.composerFocused, "the card stays open with the keys on its button")
        keyClick(Qt.Key_Space)
        tryVerify(() => !view.engine.isRunning)
        tryCompare(stop.Accessible, "name", "Send message")
        verify(!stop.enabled)
        // The keys go back to the field, and the card stays open for a follow-up.
        tryVerify(() => field.activeFocus, 1000, "the field has the keys")
        verify(view.viewModel.composerFocused)
    }

    function test_withoutAProviderThePanelShowsEvenWithADraft() {
        const view = makeView([])
        view.viewModel.draft = "hello" // shared text arrives before any provider is connected
        const panel = named(view, "emptyChatProviderState")
        verify(panel.visible)
        tryCompare(panel, "opacity", 1)
        verify(!named(view, "emptyChatStarters").visible)

        // Nothing can be typed or sent: a click on the field asks for a provider and keeps the text.
        const field = named(view, "composerField")
        verify(!field.enabled)
        mouseClick(field)
        verify(!field.activeFocus)
        compare(view.viewModel.showConnectProvider, true)
        compare(view.viewModel.draft, "hello")
        const sheet = named(view, "connectProviderSheet")
        tryVerify(() => sheet.opened)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !sheet.visible)

        mouseClick(named(view, "connectProviderButton"))
        compare(view.viewModel.showConnectProvider, true)
        view.viewModel.draft = ""
    }

    // The sheet is built and shown before the chat hands it the engine; it still lists every
    // provider on its first showing, with no "Try Again" in between.
    function test_theConnectSheetListsTheProvidersOnItsFirstShowing() {
        const view = makeView([])
        mouseClick(named(view, "connectProviderButton"))
        const sheet = named(view, "connectProviderSheet")
        tryVerify(() => sheet.opened)
        const content = named(sheet.contentItem, "connectProviderSheetContent")
        compare(content.model.loadState, ConnectProviderSheetModel.Loaded)
        const list = named(sheet.contentItem, "providerList")
        compare(list.count, 12)
        verify(named(list, "providerrow-openai").visible)
    }

    function test_startersStepAsideWhileComposing() {
        const view = makeView(["openai"])
        const starters = named(view, "emptyChatStarters")
        const card = named(view, "starter-clarify")
        tryCompare(starters, "opacity", 1)
        verify(starters.enabled)
        verify(!card.Accessible.ignored)

        // Blank text alone is not composing.
        view.viewModel.draft = "  \n"
        verify(!view.viewModel.isComposerExpanded)
        verify(starters.enabled)

        view.viewModel.composerFocused = true
        tryCompare(starters, "opacity", 0)
        verify(!starters.enabled)
        verify(starters.Accessible.ignored)
        verify(card.Accessible.ignored)
        mouseClick(card)
        compare(view.viewModel.draft, "  \n")

        view.viewModel.composerFocused = false
        tryCompare(starters, "opacity", 1)
        verify(starters.enabled)
        view.viewModel.draft = ""
    }

    function test_aStarterReplacesTheDraftAndFocusesTheField() {
        const view = makeView(["openai"])
        view.viewModel.draft = "  "
        const starters = named(view, "emptyChatStarters")
        tryCompare(starters, "opacity", 1)
        mouseClick(named(view, "starter-plan"))
        compare(view.viewModel.draft, "Break this into a short plan with concrete next steps:\n\n")
        const field = named(view, "composerField")
        tryVerify(() => field.activeFocus)
        compare(field.text, view.viewModel.draft)
        compare(field.cursorPosition, field.length)
        tryCompare(starters, "opacity", 0)
        view.viewModel.draft = ""
    }

    function test_underReduceMotionTheStartersDoNotMove() {
        ChatTest.setReduceMotion(true)
        const view = makeView(["openai"])
        const starters = named(view, "emptyChatStarters")
        tryCompare(starters, "opacity", 1)
        view.viewModel.composerFocused = true
        tryCompare(starters, "opacity", 0)
        compare(starters.transform[0].y, 0)
        view.viewModel.composerFocused = false
    }

    function test_openingTheDrawerRemovesTheHeaderInset() {
        const view = makeView([])
        compare(view.viewModel.headerLeadingInset, 58)
        const history = named(view, "historyButton")
        const before = history.mapToItem(view, 0, 0).x
        mouseClick(history)
        compare(view.viewModel.showHistory, true)
        compare(history.Accessible.name, "Close sidebar")
        tryVerify(() => history.mapToItem(view, 0, 0).x === before - 58)
    }

    function test_dictationFillsTheDraftAndStartingItStopsReadAloud() {
        const view = makeView(["openai"])
        view.dictation = ChatTest.newDictation()
        const speech = ChatTest.newReadAloud()
        view.readAloud = speech
        verify(named(view, "composerVoiceButton").visible)
        speech.speak("reply-1", "Hello")
        view.viewModel.draft = "Note:"

        ChatTest.dictationRecording(true)
        compare(ChatTest.readAloudCalls(), ["speak reply-1", "stop"])
        compare(speech.speakingMessageID, "")
        ChatTest.dictationHeard("Note: open the")
        compare(view.viewModel.draft, "Note: open the")
        ChatTest.dictationHeard("Note: open the window")
        compare(view.viewModel.draft, "Note: open the window")

        ChatTest.dictationCompleted("Note: open the window please")
        ChatTest.dictationRecording(false)
        compare(view.viewModel.draft, "Note: open the window please")
        // Once recording has ended, what the recogniser still says is not the draft's.
        ChatTest.dictationHeard("stray words")
        compare(view.viewModel.draft, "Note: open the window please")
        view.viewModel.draft = ""
    }
}
