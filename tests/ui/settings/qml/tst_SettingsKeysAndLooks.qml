pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtTest
import Quorspan.Kit
import Quorspan.Settings
import Quorspan.SettingsTest

// What a keyboard user and every reader of the settings window rely on: a control reached by Tab
// is in view, sheets take the keys when they open and hide what lies under them, the primary
// action and destructive controls look like what they are, and disabled ones look disabled.
TestCase {
    id: testCase
    name: "SettingsKeysAndLooks"
    when: windowShown
    visible: true
    width: 900
    height: 600

    function cleanup() {
        SettingsTest.setDark(false)
        SettingsTest.engine.smartRoutingEnabled = false
        SettingsTest.engine.resetTokenStats()
    }

    Component {
        id: settingsComponent
        SettingsView {
            anchors.fill: parent
            engine: SettingsTest.engine
        }
    }
    Component {
        id: learnedComponent
        LearnedPreferencesView {
            width: testCase.width
            height: 420
        }
    }
    Component {
        id: explanationComponent
        RouterExplanationSheet {
            width: 640
            height: 360
            offersChangeModel: true
            offersAvoidModel: true
            offersTrust: true
        }
    }

    function openSettings() {
        const view = createTemporaryObject(settingsComponent, testCase)
        waitForRendering(view)
        return view
    }

    function showSection(view, raw) {
        view.window.select(raw)
        tryCompare(view.detailStack, "depth", 1)
        tryVerify(() => view.detailStack.currentItem.title !== "" && !view.detailStack.busy)
        return view.detailStack.currentItem
    }

    // Whether `item` lies wholly inside `scroller`'s visible height.
    function inView(scroller, item) {
        const top = item.mapToItem(scroller, 0, 0).y
        return top >= 0 && top + item.height <= scroller.height
    }

    function test_aControlReachedByTabIsScrolledIntoView_data() {
        return [
            { tag: "Allowed Providers", page: "routing", scroller: "settingsSurfaceScroller", control: "allowedProvidersRow" },
            { tag: "Reset all learned preferences", page: "learned", scroller: "learnedPreferencesScroller", control: "resetPreferences" },
            { tag: "Don't use this model automatically", page: "explanation", scroller: "explanationScroller", control: "avoidModelButton" },
        ]
    }
    function test_aControlReachedByTabIsScrolledIntoView(data) {
        let page
        if (data.page === "routing") {
            SettingsTest.engine.smartRoutingEnabled = true
            page = showSection(openSettings(), "routing")
        } else {
            page = createTemporaryObject(data.page === "learned" ? learnedComponent : explanationComponent, testCase)
        }
        const scroller = findChild(page, data.scroller)
        const control = findChild(page, data.control)
        verify(scroller && control)
        tryVerify(() => control.height > 0)
        waitForRendering(page)
        verify(!inView(scroller, control), "starts below the fold")
        control.forceActiveFocus(Qt.TabFocusReason)
        verify(inView(scroller, control), "at " + control.mapToItem(scroller, 0, 0).y + " in " + scroller.height)
    }

    function test_thePickerSheetHidesTheWindowUnderIt() {
        const view = openSettings()
        showSection(view, "routing")
        view.window.requestModelPicker()
        const picker = findChild(view, "settingsModelPickerSheet")
        tryCompare(picker, "opened", true)
        compare(picker.background.color.a, 1)
    }

    function test_theLegalSheetTakesTheReadingKeysWhenItOpens() {
        const view = openSettings()
        showSection(view, "support")
        view.window.openDocument("terms")
        const legal = findChild(view, "settingsLegalSheet")
        tryCompare(legal, "opened", true)
        const scroll = findChild(legal.contentItem, "legalReaderScroll")
        tryVerify(() => scroll.contentHeight > scroll.height)
        keyClick(Qt.Key_PageDown)
        verify(scroll.contentY > 0)
        keyClick(Qt.Key_End)
        compare(scroll.contentY, scroll.contentHeight - scroll.height)
    }

    function test_doneIsThePrimaryAction_data() {
        return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
    }
    function test_doneIsThePrimaryAction(data) {
        SettingsTest.setDark(data.dark)
        const view = openSettings()
        const done = findChild(view, "settingsDoneButton")
        verify(Qt.colorEqual(done.background.color, QuorTheme.primaryActionFill), "" + done.background.color)
        verify(done.background.visible)
        verify(QuorKitRules.contrastRatio(done.contentItem.color, done.background.color) >= 4.5)
    }

    function test_resetUsageIsRedAndDimmedWhileThereIsNothingToReset() {
        const view = openSettings()
        const page = showSection(view, "usage")
        const button = findChild(page, "resetUsageButton")
        verify(!button.enabled)
        verify(button.opacity < 0.6, "disabled at opacity " + button.opacity)
        SettingsTest.recordTokens("openai", 1000, 20)
        tryVerify(() => button.enabled)
        compare(button.opacity, 1)
        const red = QuorKitRules.readableOn(QuorTheme.danger, button.surface)
        verify(Qt.colorEqual(button.contentItem.color, red), "" + button.contentItem.color)
    }

    function test_theUnavailableSyncSwitchLooksDisabled() {
        const view = openSettings()
        const page = showSection(view, "privacy")
        const row = findChild(page, "syncSwitchRow")
        verify(!row.enabled)
        verify(row.control.opacity * row.opacity < 0.6, "switch at opacity " + row.control.opacity)
        // The lock switch beside it is live and not dimmed.
        compare(findChild(page, "lockSwitchRow").control.opacity, 1)
    }

    function test_switchesTakeTheAccentInBothSchemes_data() {
        return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
    }
    function test_switchesTakeTheAccentInBothSchemes(data) {
        SettingsTest.setDark(data.dark)
        const view = openSettings()
        const page = showSection(view, "routing")
        const toggle = findChild(page, "smartRoutingSwitch")
        mouseClick(toggle)
        tryVerify(() => toggle.checked)
        const track = findChild(toggle, "switchTrack")
        // The row leaves room for the whole track.
        verify(track.x >= 0 && track.x + track.width <= toggle.width, track.x + " + " + track.width + " in " + toggle.width)
        verify(Qt.colorEqual(track.color, QuorKitRules.readableOn(QuorTheme.runtime.accent, toggle.surface, 3)), "" + track.color)
    }

    function test_legalButtonsReadOnTheirCard_data() {
        return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
    }
    function test_legalButtonsReadOnTheirCard(data) {
        SettingsTest.setDark(data.dark)
        const view = openSettings()
        const page = showSection(view, "support")
        const button = findChild(page, "legalButton-privacy")
        const card = findChild(page, "settingsSectionCard")
        const ratio = QuorKitRules.contrastRatio(button.contentItem.color, card.color)
        verify(ratio >= 4.5, "ratio " + ratio.toFixed(2))
    }

    function test_rowsOfOneGroupHaveHairlinesBetweenThem() {
        const view = openSettings()
        const page = showSection(view, "support")
        // "Legal" has three rows, "Support" two: two and one lines between them.
        tryVerify(() => findChildren(page, "settingsRowHairline").length === 3)
    }

    function findChildren(item, name) {
        const found = []
        const walk = node => {
            if (node.objectName === name)
                found.push(node)
            for (let i = 0; i < node.children.length; ++i)
                walk(node.children[i])
        }
        walk(item)
        return found
    }

    Component {
        id: dialogComponent
        ConfirmationDialog {
            title: "Reset all learned preferences?"
            confirmText: "Reset all"
        }
    }

    function test_aConfirmationWithoutMessageHasNoEmptyBandAndTabReachesTheActionFirst() {
        const dialog = createTemporaryObject(dialogComponent, testCase)
        dialog.shown = true
        tryCompare(dialog, "opened", true)
        const headerBottom = dialog.header.mapToItem(null, 0, dialog.header.height).y
        const footerTop = dialog.footer.mapToItem(null, 0, 0).y
        verify(footerTop - headerBottom < 4, "band of " + (footerTop - headerBottom))
        keyClick(Qt.Key_Tab)
        verify(findChild(dialog.footer, "confirmButton").activeFocus)
        keyClick(Qt.Key_Tab)
        verify(findChild(dialog.footer, "cancelButton").activeFocus)
        dialog.shown = false
    }
}
