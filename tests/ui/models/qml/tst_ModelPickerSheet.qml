import QtQuick
import QtTest
import Quorspan.Kit
import Quorspan.Models

// The sheet over the shared test engine: twelve providers of one model "m" each, none keyed
// unless a test stores a key (and removes it again).
TestCase {
    id: testCase
    name: "ModelPickerSheet"
    when: windowShown
    visible: true
    width: 760
    height: 760

    Component {
        id: sheetComponent
        ChatModelPickerSheet {
            width: testCase.width
            height: testCase.height
            engine: ActiveAgentEngine.engine
        }
    }
    Component {
        id: pageComponent
        ProviderModelsDetailView {
            width: testCase.width
            height: testCase.height
            engine: ActiveAgentEngine.engine
        }
    }
    SignalSpy {
        id: doneSpy
        signalName: "done"
    }

    function makeSheet() {
        const sheet = createTemporaryObject(sheetComponent, testCase)
        verify(sheet)
        doneSpy.clear()
        doneSpy.target = sheet
        sheet.forceActiveFocus()
        return sheet
    }
    function named(item, name) {
        const found = findChild(item, name)
        verify(found, name)
        return found
    }
    // A row once its section has laid it out (and any opening animation ended).
    function shownRow(within, name) {
        tryVerify(() => findChild(within, name) !== null)
        const row = findChild(within, name)
        tryVerify(() => row.parent.parent.height >= row.y + row.height && row.width > 300)
        return row
    }
    function cleanup() {
        const engine = ActiveAgentEngine.engine
        engine.removeProviderAPIKey("openai")
        engine.smartRoutingEnabled = false
        engine.activeProviderID = "anthropic"
        engine.activeModelID = ""
    }

    function test_layoutTextsAndDone() {
        const sheet = makeSheet()
        compare(named(sheet, "sheetTitle").text, "Model")
        compare(named(sheet, "pickerSearchField").placeholderText, "Search models or providers")
        verify(named(sheet, "selectionSummary").visible)
        verify(!named(sheet, "smartRoutingNote").visible)
        verify(!named(sheet, "profileDescription").visible)
        // The active provider ("anthropic") starts open without a key.
        tryVerify(() => findChild(sheet, "modelRow-m") !== null)
        // The kit's "Done", its label read against its fill.
        const done = named(sheet, "pickerDoneButton")
        compare(done.kind, QuorButton.Prominent)
        verify(QuorKitRules.contrastRatio(findChild(done, "buttonText").color, findChild(done, "buttonFill").color) >= 4.5)
        mouseClick(done)
        compare(doneSpy.count, 1)
        keyClick(Qt.Key_Escape)
        compare(doneSpy.count, 2)
    }

    function test_smartRoutingShowsProfileAndNote() {
        const sheet = makeSheet()
        mouseClick(named(sheet, "smartRoutingSwitch"))
        compare(ActiveAgentEngine.engine.smartRoutingEnabled, true)
        ActiveAgentEngine.engine.routingStrategyRaw = "Code Mode"
        verify(named(sheet, "smartRoutingNote").visible)
        compare(named(sheet, "profilePicker").currentIndex, 4)
        compare(named(sheet, "profileDescription").text, "Optimize for software development")
        ActiveAgentEngine.engine.routingStrategyRaw = "balanced"
    }

    function test_searchWithoutMatchShowsTheEmptyStateAndClearFilters() {
        const sheet = makeSheet()
        const field = named(sheet, "pickerSearchField")
        mouseClick(field)
        for (const c of "zzzz")
            keyClick(c)
        compare(sheet.picker.query, "zzzz")
        tryVerify(() => named(sheet, "emptyState").visible)
        compare(named(sheet, "emptyTitle").text, "No matching models")
        mouseClick(named(sheet, "clearFiltersButton"))
        compare(sheet.picker.query, "")
        compare(field.text, "")
        verify(!named(sheet, "emptyState").visible)
    }

    function test_aRowNeedingAKeyOpensTheConfigurationSheet() {
        const sheet = makeSheet()
        // The active, unkeyed provider's model.
        mouseClick(shownRow(sheet, "modelRow-m"))
        compare(sheet.picker.configureProviderID, "anthropic")
        verify(sheet.picker.hasPendingSelection)
        const config = named(sheet, "configurationSheet")
        tryVerify(() => config.opened)
        // Closing without a key drops the choice and keeps the picker open.
        keyClick(Qt.Key_Escape)
        tryVerify(() => !config.visible)
        compare(sheet.picker.configureProviderID, "")
        verify(!sheet.picker.hasPendingSelection)
        compare(doneSpy.count, 0)
    }

    function test_choosingAReadyModelClosesTheSheet() {
        verify(ActiveAgentEngine.engine.setProviderAPIKeyText("sk-test", "openai"))
        const sheet = makeSheet()
        tryVerify(() => sheet.picker.expandedProviderIDs.indexOf("openai") >= 0)
        const section = named(sheet, "section-openai")
        mouseClick(shownRow(section, "modelRow-m"))
        compare(doneSpy.count, 1)
        compare(ActiveAgentEngine.engine.activeProviderID, "openai")
        compare(ActiveAgentEngine.engine.activeModelID, "m")
    }

    function test_detailsSheetOpensFromTheRowAndClosesWithDone() {
        const sheet = makeSheet()
        sheet.picker.showDetails("anthropic", "m")
        const details = named(sheet, "detailsSheet")
        tryVerify(() => details.opened)
        mouseClick(named(details.contentItem, "detailsDoneButton"))
        tryVerify(() => !details.visible)
        verify(!sheet.picker.hasDetailsTarget)
        compare(doneSpy.count, 0)
    }

    function test_providerModelsPageForAProviderNoLongerOffered() {
        const page = createTemporaryObject(pageComponent, testCase, {providerID: "gone", models: ["m"], offersAddKey: true})
        compare(page.title, "Models")
        verify(!named(page, "providerModelsHeader").visible)
        verify(named(page, "addKeyButton").visible)
        const spy = signalSpy.createObject(testCase, {target: page, signalName: "addKeyRequested"})
        mouseClick(named(page, "addKeyButton"))
        compare(spy.count, 1)

        const listed = createTemporaryObject(pageComponent, testCase, {providerID: "openai", models: ["m"]})
        compare(listed.title, "openai")
        compare(named(listed, "providerModelsHeader").trailing, "1")
        verify(!named(listed, "addKeyButton").visible)
        verify(shownRow(listed, "modelRow-m").subdued)
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }
}
