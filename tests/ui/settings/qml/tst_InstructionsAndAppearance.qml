import QtQuick
import QtQuick.Controls
import QtTest
import Quorspan.Kit
import Quorspan.Settings
import Quorspan.SettingsTest

TestCase {
    id: testCase
    name: "InstructionsAndAppearance"
    when: windowShown
    visible: true
    width: 1180
    height: 760

    // The chat's settings sheet, as the chat hosts it.
    Component {
        id: hostComponent
        Item {
            id: host
            anchors.fill: parent
            property bool showSettings: true
            readonly property alias sheet: sheet
            readonly property var view: content.item
            QuorSheet {
                id: sheet
                shown: host.showSettings
                minimumWidth: 760
                minimumHeight: 540
                idealWidth: 800
                idealHeight: 600
                onDismissed: host.showSettings = false
                Loader {
                    id: content
                    anchors.fill: parent
                    active: sheet.visible
                    sourceComponent: SettingsView {
                        engine: SettingsTest.engine
                        onDone: host.showSettings = false
                    }
                }
            }
        }
    }
    Component {
        id: editorComponent
        InstructionsEditorView {
            width: 640
            height: 480
            engine: SettingsTest.engine
        }
    }
    Component {
        id: calloutComponent
        SettingsCallout {
            width: 320
        }
    }

    function init() {
        SettingsTest.setInstructions("")
    }

    function typeText(text) {
        for (let i = 0; i < text.length; ++i)
            keyClick(text[i])
    }

    // The settings window on Personalization › Instructions, with text typed into the editor.
    function openEditorInWindow(text) {
        const host = createTemporaryObject(hostComponent, testCase)
        tryVerify(() => host.view !== null && host.sheet.opened)
        mouseClick(findChild(host.view, "sidebarRow-personalization"))
        tryCompare(host.view.detailStack.currentItem, "title", "Personalization")
        const row = findChild(host.view.detailStack.currentItem, "instructionsRow")
        verify(row.value !== "", "the row names the selected model")
        mouseClick(row)
        tryCompare(host.view.detailStack, "busy", false)
        const editor = host.view.detailStack.currentItem
        compare(editor.title, "Instructions")
        tryVerify(() => editor.editorArea.activeFocus, 3000, "the editor takes the focus")
        typeText(text)
        compare(editor.model.draft, text)
        return host
    }

    function test_leavingTheEditorStoresTheDraft_data() {
        return [
            { tag: "back", text: "be brief" },
            { tag: "another section", text: "be kind" },
            { tag: "window closed", text: "be exact" },
        ]
    }
    function test_leavingTheEditorStoresTheDraft(data) {
        const host = openEditorInWindow(data.text)
        compare(SettingsTest.instructions(), "", "nothing stored while typing")
        if (data.tag === "back") {
            const back = findChild(host.view, "settingsBackButton")
            verify(back.visible)
            mouseClick(back)
            tryCompare(host.view.detailStack, "depth", 1)
        } else if (data.tag === "another section") {
            mouseClick(findChild(host.view, "sidebarRow-general"))
            tryCompare(host.view.detailStack.currentItem, "title", "General")
        } else {
            mouseClick(findChild(host.view, "settingsDoneButton"))
            tryVerify(() => host.view === null)
        }
        compare(SettingsTest.instructions(), data.text)
    }

    function test_destroyingTheOpenEditorStoresTheDraft() {
        const view = createTemporaryObject(editorComponent, testCase)
        tryVerify(() => view.editorArea.activeFocus)
        typeText("keep this")
        view.destroy()
        tryVerify(() => SettingsTest.instructions() === "keep this")
    }

    function test_counterAndClearFollowTyping() {
        SettingsTest.setInstructions("stored")
        const view = createTemporaryObject(editorComponent, testCase)
        const counter = findChild(view, "instructionsCounter")
        const clear = findChild(view, "clearButton")
        compare(view.editorArea.text, "stored", "the stored text is loaded")
        compare(counter.text, "6/2000")
        verify(clear.visible)

        mouseClick(clear)
        compare(view.editorArea.text, "")
        compare(SettingsTest.instructions(), "")
        compare(counter.text, "0/2000")
        verify(!clear.visible, "nothing stored and nothing typed")
        compare(counter.color, QuorTheme.secondaryStyle)

        tryVerify(() => view.editorArea.activeFocus)
        keyClick(Qt.Key_Space)
        verify(!clear.visible, "blank text does not offer Clear")
        keyClick("x")
        verify(clear.visible)
        compare(counter.text, "2/2000")

        // A paste beyond the cap is cut, and the counter warns.
        view.editorArea.text = "y".repeat(2500)
        compare(view.editorArea.text.length, 2000)
        compare(counter.text, "2000/2000")
        compare(counter.color, QuorTheme.danger)
    }

    // At the cap, what is typed or pasted is cut away at once: the editor never holds more than
    // the counter shows and Save keeps.
    function test_theEditorNeverHoldsMoreThanTheCap() {
        const view = createTemporaryObject(editorComponent, testCase)
        const counter = findChild(view, "instructionsCounter")
        tryVerify(() => view.editorArea.activeFocus)
        view.editorArea.text = "y".repeat(2000)
        view.editorArea.cursorPosition = view.editorArea.length
        compare(counter.text, "2000/2000")

        keyClick("z")
        compare(view.editorArea.length, 2000, "one key typed at the cap")
        typeText("zzzzz")
        compare(view.editorArea.length, 2000, "keys typed fast at the cap")
        view.editorArea.insert(view.editorArea.length, "p".repeat(51))
        compare(view.editorArea.length, 2000, "a paste at the cap")
        compare(view.editorArea.text, "y".repeat(2000))
        compare(view.model.draft, view.editorArea.text)
        compare(counter.text, "2000/2000")
    }

    // What a paste takes from: the clipboard, filled by copying from a field of its own.
    TextEdit {
        id: clipboardSource
        visible: false
    }

    // At the cap a key typed in the middle is refused where it is typed, and the caret stays
    // there, so the next keys land where the person is writing; a paste keeps what fits at the
    // caret, and the caret stands after it. The text around stays as it was.
    function test_atTheCapOnlyWhatFitsGoesInAtTheCaret_data() {
        return [
            { tag: "a key in the middle at the cap", before: 1000, after: 1000, keys: "zx", paste: "",
              expected: "a".repeat(1000) + "b".repeat(1000), caret: 1000 },
            { tag: "a paste of ten with room for five", before: 995, after: 1000, keys: "", paste: "0123456789",
              expected: "a".repeat(995) + "01234" + "b".repeat(1000), caret: 1000 },
            { tag: "a paste at the cap", before: 1000, after: 1000, keys: "", paste: "0123",
              expected: "a".repeat(1000) + "b".repeat(1000), caret: 1000 },
        ]
    }
    function test_atTheCapOnlyWhatFitsGoesInAtTheCaret(data) {
        const view = createTemporaryObject(editorComponent, testCase)
        const area = view.editorArea
        tryVerify(() => area.activeFocus)
        area.text = "a".repeat(data.before) + "b".repeat(data.after)
        area.cursorPosition = data.before
        if (data.paste !== "") {
            clipboardSource.text = data.paste
            clipboardSource.selectAll()
            clipboardSource.copy()
            keySequence(StandardKey.Paste)
        }
        typeText(data.keys)
        compare(area.text, data.expected)
        compare(area.cursorPosition, data.caret, "the caret stays where the text went in")
        compare(view.model.draft, data.expected)
        // Room made again, the next key goes in at the caret.
        keyClick(Qt.Key_Backspace)
        keyClick("q")
        compare(area.text.charAt(data.caret - 1), "q")
        compare(area.length, data.expected.length)
    }

    function test_longCalloutWrapsWithItsIconAtTheTop() {
        const callout = createTemporaryObject(calloutComponent, testCase, {
            text: "Quorspan keeps provider credentials in the system keyring, routes requests directly to the selected provider, and does not require a Quorspan account."
        })
        waitForRendering(callout)
        const text = findChild(callout, "calloutText")
        const badge = findChild(callout, "calloutBadge")
        verify(text.lineCount > 2, "lines " + text.lineCount)
        const badgeTop = badge.mapToItem(callout, 0, 0).y
        const textTop = text.mapToItem(callout, 0, 0).y
        compare(badgeTop, 10)
        compare(textTop, 10)
        verify(callout.height > badge.height + 20 + 10, "the callout grows with its text")
    }

    function test_generalPagePushesAppearanceAtItsTop() {
        const host = createTemporaryObject(hostComponent, testCase)
        tryVerify(() => host.view !== null && host.sheet.opened)
        const general = host.view.detailStack.currentItem
        compare(general.title, "General")
        mouseClick(findChild(general, "customizeAppearanceRow"))
        tryCompare(host.view.detailStack, "busy", false)
        const appearance = host.view.detailStack.currentItem
        compare(appearance.title, "Appearance")
        compare(appearance.scrollToAccent, false)
        compare(host.view.detailStack.depth, 2, "the studio is not pushed")

        mouseClick(findChild(appearance, "themeStudioRow"))
        tryCompare(host.view.detailStack, "busy", false)
        compare(host.view.detailStack.currentItem.title, "Theme Studio")
        verify(!findChild(host.view, "settingsBackButton").visible, "the studio is left through its own buttons")
    }
}
