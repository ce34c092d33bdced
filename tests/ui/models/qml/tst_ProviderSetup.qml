pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtTest
import Quorspan.Kit
import Quorspan.Models

TestCase {
    id: testCase
    name: "ProviderSetup"
    when: windowShown
    visible: true
    width: 800
    height: 760

    readonly property AgentEngine engine: ActiveAgentEngine.engine

    Component {
        id: keyPage
        ProviderCredentialSetupView { width: 620; height: 640 }
    }
    Component {
        id: sheetPopup
        Popup {
            id: popup
            property alias content: content
            property bool allowsSkip: false
            width: 640
            height: 660
            modal: true
            closePolicy: content.interactiveDismissDisabled ? Popup.NoAutoClose
                                                            : (Popup.CloseOnEscape | Popup.CloseOnPressOutside)
            ConnectProviderSheet {
                id: content
                anchors.fill: parent
                engine: testCase.engine
                allowsSkip: popup.allowsSkip
                onDone: popup.close()
            }
        }
    }
    Component {
        id: management
        ProviderManagementView { width: 700; height: 740 }
    }

    function init() {
        for (const id of engine.connectedProviderIDs)
            engine.removeProviderAPIKey(id)
    }

    function waitUntilStill(item) {
        let last = "", still = 0
        tryVerify(() => {
            const at = item.mapToItem(null, 0, 0)
            const here = [at.x, at.y, item.width, item.height].join()
            still = here === last ? still + 1 : 0
            last = here
            return still >= 3
        }, 5000, "the item comes to rest")
    }

    function test_keyPageSaveAndDelete() {
        const page = createTemporaryObject(keyPage, testCase, {engine: testCase.engine, providerID: "mistral"})
        const field = findChild(page, "apiKeyField")
        const save = findChild(page, "saveButton")
        compare(field.Accessible.name, "API key")
        compare(field.echoMode, TextInput.Password)
        compare(save.text, "Save and Verify")
        verify(!save.enabled)
        verify(findChild(page, "keyLink").visible)
        verify(!findChild(page, "deleteSection").visible)

        field.forceActiveFocus()
        keyClick(Qt.Key_Space)
        keyClick(Qt.Key_Space)
        verify(!save.enabled)
        keyClick(Qt.Key_S)
        keyClick(Qt.Key_K)
        verify(save.enabled)
        keyClick(Qt.Key_Return) // Return never saves
        verify(!engine.connectedProviderIDs.includes("mistral"))
        compare(page.model.keyDraft, "  sk")

        mouseClick(save)
        tryVerify(() => !page.model.isSaving)
        verify(engine.connectedProviderIDs.includes("mistral"))
        compare(findChild(page, "statusText").text, "Connected. 1 models available.")
        compare(field.text, "")
        compare(save.text, "Update and Verify")
        verify(findChild(page, "deleteSection").visible)

        mouseClick(findChild(page, "deleteButton"))
        const dialog = findChild(page, "deleteDialog")
        tryVerify(() => dialog.opened)
        verify(engine.connectedProviderIDs.includes("mistral"))
        mouseClick(findChild(dialog, "cancelDelete"))
        tryVerify(() => !dialog.visible)
        verify(engine.connectedProviderIDs.includes("mistral"))

        mouseClick(findChild(page, "deleteButton"))
        tryVerify(() => dialog.opened)
        mouseClick(findChild(dialog, "confirmDelete"))
        tryVerify(() => !dialog.visible)
        verify(!engine.connectedProviderIDs.includes("mistral"))
        verify(!findChild(page, "deleteSection").visible)
        verify(!findChild(page, "statusLine").visible)
    }

    function test_keyPageLinkOnlyWithAKeyPage() {
        const page = createTemporaryObject(keyPage, testCase, {engine: testCase.engine, providerID: "longcat"})
        verify(!findChild(page, "keyLink").visible)
    }

    function test_sheetSavesAndReturnsToTheCatalogue() {
        const popup = createTemporaryObject(sheetPopup, testCase, {allowsSkip: false})
        popup.open()
        tryVerify(() => popup.opened)
        const content = popup.content
        compare(content.model.loadState, ConnectProviderSheetModel.Loaded)
        verify(findChild(content, "providerSearch").visible)
        tryVerify(() => findChild(content, "providerrow-openai") !== null)
        const row = findChild(content, "providerrow-openai")
        compare(row.Accessible.description, "Opens API key setup")
        verify(row.height >= 68)
        compare(findChild(row, "rowStatus").text, "Connect")

        // Nothing connected and no skipping: Escape leaves the sheet open, "Close" closes it.
        keyClick(Qt.Key_Escape)
        wait(50)
        verify(popup.visible)

        let connected = 0
        content.connected.connect(() => connected++)
        mouseClick(row)
        let page = null
        tryVerify(() => (page = findChild(content, "providerCredentialSetup")) !== null)
        tryVerify(() => !findChild(content, "sheetStack").busy)
        const field = findChild(page, "apiKeyField")
        field.forceActiveFocus()
        keyClick(Qt.Key_A)
        verify(page.model.canSave)
        mouseClick(findChild(page, "saveButton"))
        tryVerify(() => connected === 1)
        tryVerify(() => findChild(content, "providerrow-openai") !== null)
        compare(content.model.navigationPath.length, 0)
        verify(popup.visible)
        compare(findChild(findChild(content, "providerrow-openai"), "rowStatus").text, "Connected")
        verify(findChild(content, "providerrow-openai").Accessible.name.endsWith(", connected"))

        engine.removeProviderAPIKey("openai")
        tryVerify(() => !findChild(content, "sheetStack").busy)
        const leave = findChild(content, "leaveButton")
        compare(leave.text, "Close")
        mouseClick(leave)
        tryVerify(() => !popup.visible)
    }

    // A key the provider refuses is stored, but the page stays open on an error that says so.
    function test_sheetStaysOnARefusedKey() {
        const popup = createTemporaryObject(sheetPopup, testCase, {allowsSkip: true})
        popup.open()
        tryVerify(() => popup.opened)
        const content = popup.content
        let connected = 0
        content.connected.connect(() => connected++)
        content.model.open("groq") // below the fold of this sheet
        let page = null
        tryVerify(() => (page = findChild(content, "providerCredentialSetup")) !== null)
        tryVerify(() => !findChild(content, "sheetStack").busy)
        findChild(page, "apiKeyField").forceActiveFocus()
        keyClick(Qt.Key_A)
        mouseClick(findChild(page, "saveButton"))
        tryVerify(() => page.model.hasStatus && !page.model.isSaving)
        compare(findChild(page, "statusText").text, "Key saved, but groq refused it. Check the key and save it again.")
        verify(findChild(page, "statusLine").visible)
        verify(page.model.statusIsError)
        verify(engine.connectedProviderIDs.includes("groq"))
        wait(50)
        compare(connected, 0)
        compare(content.model.navigationPath, ["groq"])
        compare(findChild(page, "saveButton").text, "Update and Verify")
    }

    function test_sheetNoMatchAndClearSearch() {
        const popup = createTemporaryObject(sheetPopup, testCase, {allowsSkip: true})
        popup.open()
        tryVerify(() => popup.opened)
        const content = popup.content
        compare(findChild(content, "leaveButton").text, "Not now")
        const search = findChild(content, "providerSearch")
        compare(search.Accessible.name, "Search providers")
        search.forceActiveFocus()
        keyClick(Qt.Key_Q)
        keyClick(Qt.Key_Z)
        keyClick(Qt.Key_X)
        let state = null
        tryVerify(() => (state = findChild(content, "catalogState")) !== null)
        compare(findChild(state, "stateTitle").text, "No matching providers")
        mouseClick(findChild(state, "stateAction"))
        compare(content.model.searchText, "")
        tryVerify(() => findChild(content, "providerrow-gemini") !== null)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !popup.visible)
    }

    function test_managementRowsAndCustomSection() {
        engine.customBaseURL = ""
        const page = createTemporaryObject(management, testCase)
        compare(findChild(page, "listScreenTitle").text, "Providers & API Keys")
        const footer = findChild(page, "customFooter")
        compare(footer.text, "Currently not set")
        const base = findChild(page, "customBaseURL")
        compare(base.Accessible.name, "Custom base URL")
        compare(findChild(page, "customModel").Accessible.name, "Custom default model")
        base.forceActiveFocus()
        keyClick(Qt.Key_H)
        compare(footer.text, "Currently h")
        keyClick(Qt.Key_T)
        compare(footer.text, "Currently ht")
        compare(engine.customBaseURL, "ht")
        // Stored as typed, with a note under the field until it is an address.
        const problem = findChild(page, "customBaseURLProblem")
        verify(problem.visible)
        verify(problem.y >= base.y + base.height)
        compare(problem.text, "Not a valid address. Enter a URL that starts with http:// or https://.")
        // The custom endpoint's own row says why it is not connected.
        const customRow = findChild(page, "providerrow-custom")
        compare(findChild(customRow, "rowSubtitle").text, "Not connected: the base URL is not an http(s) address")
        verify(findChild(customRow, "rowButton").Accessible.name.endsWith(
                   ", not connected: the base URL is not an http(s) address"))
        engine.customBaseURL = "http://127.0.0.1:8080/v1"
        verify(!problem.visible)
        verify(findChild(customRow, "rowSubtitle").text !== "Not connected: the base URL is not an http(s) address")
        engine.customBaseURL = "ht"

        // Focusing the field scrolled it into view at the page's end; back up to the rows.
        findChild(page, "providerManagementScroller").contentY = 0
        const providers = findChild(page, "providerSection")
        verify(findChild(providers, "providerrow-custom") === null)
        const openai = findChild(providers, "providerrow-openai")
        const groq = findChild(providers, "providerrow-groq")
        mouseClick(findChild(openai, "rowButton"))
        verify(findChild(openai, "keyEditor").visible)
        mouseClick(findChild(groq, "rowButton"))
        verify(!findChild(openai, "keyEditor").visible)
        verify(findChild(groq, "keyEditor").visible)
        verify(findChild(groq, "rowButton").Accessible.name.endsWith(", API key required"))
        verify(!findChild(groq, "clearKey").visible)

        const field = findChild(groq, "keyField")
        field.forceActiveFocus()
        keyClick(Qt.Key_Space)
        verify(!findChild(groq, "saveKey").enabled)
        keyClick(Qt.Key_Return)
        verify(findChild(groq, "keyEditor").visible)
        keyClick(Qt.Key_K)
        verify(findChild(groq, "saveKey").enabled)
        keyClick(Qt.Key_Return)
        verify(engine.connectedProviderIDs.includes("groq"))
        verify(!findChild(groq, "keyEditor").visible)
        verify(findChild(groq, "connectedMark").visible)
        mouseClick(findChild(groq, "rowButton"))
        compare(findChild(groq, "keyField").text, "")
        verify(findChild(groq, "clearKey").visible)
        // The opened editor is laid out over the next polishes of the rows above it too; a click
        // before the button has come to rest lands beside it.
        const clear = findChild(groq, "clearKey")
        waitUntilStill(clear)
        mouseClick(clear)
        verify(!engine.connectedProviderIDs.includes("groq"))
        // The editor folds once the removal is announced, which a slow build may see a turn later.
        tryVerify(() => !findChild(groq, "keyEditor").visible)

        const custom = findChild(findChild(page, "customSection"), "providerrow-custom")
        page.model.toggle("custom") // below the fold of this window
        verify(findChild(custom, "keyEditor").visible)
        verify(!findChild(custom, "clearKey").visible)
        engine.customBaseURL = "https://api.openai.com/v1"
        engine.setProviderAPIKeyText("sk-c", "custom")
        verify(findChild(custom, "clearKey").visible)
        // An address that keeps it unconnected still lets its stored key be cleared.
        engine.customBaseURL = "ht"
        verify(!findChild(custom, "connectedMark").visible)
        verify(findChild(custom, "clearKey").visible)
        engine.customBaseURL = "https://api.openai.com/v1"
    }
}
