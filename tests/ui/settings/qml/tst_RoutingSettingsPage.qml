import QtQuick
import QtQuick.Controls
import QtTest
import Quorspan.Kit
import Quorspan.Settings
import Quorspan.SettingsTest

TestCase {
    id: testCase
    name: "RoutingSettingsPage"
    when: windowShown
    visible: true
    width: 1180
    height: 900

    readonly property var profiles: [
        { raw: "balanced", title: "Balanced", description: "Strong quality, responsive streaming, reasonable cost" },
        { raw: "fastest", title: "Fast", description: "Low time-to-first-token with sufficient quality" },
        { raw: "lowestCost", title: "Budget", description: "Lower cost while meeting a quality floor" },
        { raw: "highestQuality", title: "Best", description: "Strongest valid route within your limits" },
        { raw: "coding", title: "Coding", description: "Optimize for software development" },
        { raw: "privateFirst", title: "Private", description: "Prefer local/custom, then approved direct providers" },
    ]

    Component {
        id: pickerComponent
        RoutingProfilePicker {
            width: 500
        }
    }
    Component {
        id: settingsComponent
        SettingsView {
            anchors.fill: parent
            engine: SettingsTest.engine
        }
    }
    SignalSpy {
        id: pickedSpy
        signalName: "picked"
    }

    function cards(picker) {
        return testCase.profiles.map(profile => findChild(picker, "profileCard-" + profile.raw))
    }

    // The engine is the whole program's: each test starts, and leaves it, with Vidod Urara off.
    function resetEngine() {
        const engine = SettingsTest.engine
        engine.smartRoutingEnabled = false
        engine.routingStrategyRaw = "balanced"
        engine.allowListRaw = ""
    }
    function init() {
        resetEngine()
    }
    function cleanup() {
        resetEngine()
    }

    function test_cardsInProfileOrder() {
        const picker = createTemporaryObject(pickerComponent, testCase)
        const all = cards(picker)
        for (let i = 0; i < all.length; ++i) {
            verify(all[i], testCase.profiles[i].raw)
            compare(findChild(all[i], "profileTitle").text, testCase.profiles[i].title)
            compare(findChild(all[i], "profileDescription").text, testCase.profiles[i].description)
            if (i > 0)
                verify(all[i].y > all[i - 1].y, "card " + i + " below the one before")
        }
    }

    function test_exactlyTheSelectedCardIsMarked_data() {
        return testCase.profiles.map(profile => ({ tag: profile.raw }))
    }
    function test_exactlyTheSelectedCardIsMarked(data) {
        const picker = createTemporaryObject(pickerComponent, testCase, { selection: data.tag })
        for (const card of cards(picker)) {
            const marked = card.strategy === data.tag
            compare(card.isSelected, marked, card.strategy)
            compare(card.Accessible.selected, marked, card.strategy)
            compare(findChild(card, "profileMark").name, marked ? "checkmark.circle.fill" : "circle")
        }
    }

    function test_pressingTheMarkedCardReportsItOnce() {
        const picker = createTemporaryObject(pickerComponent, testCase, { selection: "coding" })
        pickedSpy.target = picker
        pickedSpy.clear()
        mouseClick(findChild(picker, "profileCard-coding"))
        compare(pickedSpy.count, 1)
        compare(pickedSpy.signalArguments[0][0], "coding")
        compare(picker.selection, "coding")
        mouseClick(findChild(picker, "profileCard-fastest"))
        compare(pickedSpy.count, 2)
        compare(pickedSpy.signalArguments[1][0], "fastest")
        // The picker keeps nothing: the owner hands the choice back.
        compare(picker.selection, "coding")
    }

    function test_withoutDetailTheLabelsStillReadTheDescription() {
        const picker = createTemporaryObject(pickerComponent, testCase, { showsDetail: false })
        const all = cards(picker)
        for (let i = 0; i < all.length; ++i) {
            const profile = testCase.profiles[i]
            verify(!findChild(all[i], "profileDescription").visible, profile.raw)
            compare(all[i].Accessible.name, profile.title + ". " + profile.description)
        }
    }

    function openRoutingPage() {
        const view = createTemporaryObject(settingsComponent, testCase)
        tryVerify(() => view.detailStack.depth === 1)
        mouseClick(findChild(view, "sidebarRow-routing"))
        tryCompare(view.detailStack, "busy", false)
        const page = view.detailStack.currentItem
        compare(page.title, "Models & Routing")
        waitForRendering(page)
        return { view: view, page: page }
    }

    function test_aClickOnTheModelRowsEmptyMiddleOpensThePicker() {
        const opened = openRoutingPage()
        const row = findChild(opened.page, "modelRow")
        verify(row.value !== "" && row.value !== "Vidod Urara", row.value)
        // Between the title and the value, where nothing but the row is.
        const title = findChild(row, "rowTitle")
        const x = (title.mapToItem(row, title.contentWidth, 0).x + findChild(row, "rowValue").mapToItem(row, 0, 0).x) / 2
        mouseClick(row, x, row.height / 2)
        compare(opened.view.window.showModelPicker, true)
        tryCompare(findChild(opened.view, "settingsModelPickerSheet"), "opened", true)
        opened.view.window.closeModelPicker()
    }

    function test_theSwitchShowsTheProfileAndTheWayOn() {
        const engine = SettingsTest.engine
        const opened = openRoutingPage()
        const page = opened.page
        const profileSection = findChild(page, "routingProfileSection")
        const links = findChild(page, "routingLinksSection")
        verify(!profileSection.visible)
        verify(!links.visible)
        compare(findChild(page, "statusValue").text, "Off")
        verify(Qt.colorEqual(findChild(page, "statusValue").color, QuorTheme.secondaryStyle))

        mouseClick(findChild(page, "smartRoutingSwitch"))
        compare(engine.smartRoutingEnabled, true)
        verify(profileSection.visible)
        verify(links.visible)
        compare(findChild(page, "modelRow").value, "Vidod Urara")

        engine.routingStrategyRaw = "Code Mode"
        verify(findChild(page, "profileCard-coding").isSelected)
        mouseClick(findChild(page, "profileCard-balanced"))
        compare(engine.routingStrategyRaw, "balanced")
        verify(findChild(page, "profileCard-balanced").isSelected)
        verify(!findChild(page, "profileCard-coding").isSelected)
    }

    function test_rowsPushTheirPages_data() {
        return [
            { tag: "allowedProvidersRow", title: "Allowed Providers" },
            { tag: "learnedPreferencesRow", title: "Learned Preferences" },
        ]
    }
    function test_rowsPushTheirPages(data) {
        SettingsTest.engine.smartRoutingEnabled = true
        const opened = openRoutingPage()
        mouseClick(findChild(opened.page, data.tag))
        tryCompare(opened.view.detailStack, "depth", 2)
        tryCompare(opened.view.detailStack, "busy", false)
        compare(opened.view.detailStack.currentItem.title, data.title)
    }

    function test_allowedProvidersShowsTheEnginesProviders() {
        const engine = SettingsTest.engine
        engine.smartRoutingEnabled = true
        const opened = openRoutingPage()
        mouseClick(findChild(opened.page, "allowedProvidersRow"))
        tryCompare(opened.view.detailStack, "busy", false)
        const list = opened.view.detailStack.currentItem
        waitForRendering(list)
        for (const id of ["anthropic", "openai"]) {
            const row = findChild(list, "allowedProviderRow-" + id)
            verify(row, id)
            // Nothing is connected here: the switch is disabled and still shows on.
            verify(!row.enabled, id)
            verify(row.control.checked, id)
            compare(findChild(row, "providerStatus").text, "Not configured")
        }
    }
}
