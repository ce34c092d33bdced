import QtQuick
import QtQuick.Controls
import QtTest
import Quorspan.Kit
import Quorspan.Settings
import Quorspan.SettingsTest

TestCase {
    id: testCase
    name: "SettingsView"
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

    function openHost() {
        const host = createTemporaryObject(hostComponent, testCase)
        tryVerify(() => host.view !== null && host.sheet.opened)
        waitForRendering(host.view)
        return host
    }

    function clickSection(view, raw) {
        const row = findChild(view, "sidebarRow-" + raw)
        verify(row, raw)
        mouseClick(row)
    }

    function test_opensAtGeneral() {
        const host = openHost()
        compare(host.view.window.selection, "general")
        compare(host.view.detailStack.depth, 1)
        compare(host.view.detailStack.currentItem.title, "General")
        verify(findChild(host.view, "sidebarRow-general").Accessible.selected)
        verify(!findChild(host.view, "sidebarRow-privacy").Accessible.selected)
    }

    function test_eachSectionShowsItsPage_data() {
        return [
            { tag: "general", title: "General" },
            { tag: "routing", title: "Models & Routing" },
            { tag: "providers", title: "Providers & API Keys" },
            { tag: "tools", title: "Tools" },
            { tag: "personalization", title: "Personalization" },
            { tag: "usage", title: "Usage" },
            { tag: "privacy", title: "Privacy" },
            { tag: "support", title: "Support" },
        ]
    }
    function test_eachSectionShowsItsPage(data) {
        const host = openHost()
        // From another section, so each change is a real one.
        clickSection(host.view, data.tag === "support" ? "privacy" : "support")
        clickSection(host.view, data.tag)
        compare(host.view.window.selection, data.tag)
        tryCompare(host.view.detailStack, "depth", 1)
        compare(host.view.detailStack.currentItem.title, data.title)
        verify(findChild(host.view, "sidebarRow-" + data.tag).Accessible.selected)
    }

    function test_doneAndEscapeClose_data() {
        return [{ tag: "Done" }, { tag: "Escape" }]
    }
    function test_doneAndEscapeClose(data) {
        const host = openHost()
        if (data.tag === "Done") {
            const done = findChild(host.view, "settingsDoneButton")
            verify(done instanceof QuorDoneButton, "the kit's Done")
            mouseClick(done)
        }
        else
            keyClick(Qt.Key_Escape)
        tryCompare(host, "showSettings", false)
        tryCompare(host.sheet, "visible", false)
    }

    function test_escapeInTheLegalSheetClosesOnlyIt() {
        const host = openHost()
        clickSection(host.view, "support")
        host.view.window.openDocument("privacy")
        const legal = findChild(host.view, "settingsLegalSheet")
        tryCompare(legal, "opened", true)
        keyClick(Qt.Key_Escape)
        tryCompare(legal, "visible", false)
        compare(host.view.window.legalSheet, "")
        compare(host.showSettings, true)
        verify(host.sheet.visible)
        compare(host.view.window.selection, "support")
    }

    function test_neverSmallerThanItsMinimum() {
        const host = openHost()
        const frame = host.view.frame
        verify(frame.width >= 760 && frame.height >= 540, frame.width + " x " + frame.height)
        host.view.width = 500
        host.view.height = 300
        compare(frame.width, 760)
        compare(frame.height, 540)
    }

    function test_legalButtonsOpenTheirDocumentAndPushNothing_data() {
        return [
            { tag: "privacy", title: "Privacy Policy" },
            { tag: "terms", title: "Terms of Use" },
            { tag: "aiDisclaimer", title: "AI Disclaimer" },
        ]
    }
    function test_legalButtonsOpenTheirDocumentAndPushNothing(data) {
        const host = openHost()
        clickSection(host.view, "support")
        tryCompare(host.view.detailStack, "depth", 1)
        const button = findChild(host.view.detailStack.currentItem, "legalButton-" + data.tag)
        compare(button.text, data.title)
        mouseClick(button)
        compare(host.view.window.legalSheet, data.tag)
        const legal = findChild(host.view, "settingsLegalSheet")
        tryCompare(legal, "opened", true)
        tryCompare(findChild(legal.contentItem, "legalSheetTitle"), "text", data.title)
        compare(host.view.detailStack.depth, 1)
        mouseClick(findChild(legal.contentItem, "legalSheetDoneButton"))
        tryCompare(legal, "visible", false)
        compare(host.view.window.legalSheet, "")
        compare(host.view.window.selection, "support")
    }

    function test_supportRows() {
        const host = openHost()
        SettingsTest.clearLinks()
        clickSection(host.view, "support")
        tryCompare(host.view.detailStack, "depth", 1)
        mouseClick(findChild(host.view.detailStack.currentItem, "helpRow"))
        compare(host.view.detailStack.depth, 1) // the browser, not a page
        mouseClick(findChild(host.view.detailStack.currentItem, "aboutRow"))
        tryCompare(host.view.detailStack, "busy", false)
        compare(host.view.detailStack.depth, 2)
        const about = host.view.detailStack.currentItem
        compare(about.title, "About Quorspan")
        verify(findChild(about, "versionRow").value !== "")
        mouseClick(findChild(about, "supportLink"))
        mouseClick(findChild(about, "websiteLink"))
        const links = SettingsTest.openedLinks
        compare(links.length, 3)
        compare(links[0], links[1]) // "Help & Support" is About's "Support"
        verify(links[2] !== links[0])

        // Another section shows its page at the root again.
        clickSection(host.view, "privacy")
        tryCompare(host.view.detailStack, "depth", 1)
        compare(host.view.detailStack.currentItem.title, "Privacy")
    }

    function test_privacyRowsPushTheirPages_data() {
        return [
            { tag: "trustRow", title: "Trust" },
            { tag: "dataHandlingRow", title: "Privacy & Routing" },
        ]
    }
    function test_privacyRowsPushTheirPages(data) {
        const host = openHost()
        clickSection(host.view, "privacy")
        tryCompare(host.view.detailStack, "depth", 1)
        mouseClick(findChild(host.view.detailStack.currentItem, data.tag))
        tryCompare(host.view.detailStack, "depth", 2)
        compare(host.view.detailStack.currentItem.title, data.title)
    }

    function test_dataHandlingNoteFollowsVidodUrara() {
        const engine = SettingsTest.engine
        const host = openHost()
        clickSection(host.view, "privacy")
        tryCompare(host.view.detailStack, "depth", 1)
        mouseClick(findChild(host.view.detailStack.currentItem, "dataHandlingRow"))
        tryCompare(host.view.detailStack, "depth", 2)
        const page = host.view.detailStack.currentItem
        engine.activeProviderID = "custom"
        compare(findChild(page, "activePathRow").value, "Direct to your custom endpoint")
        engine.smartRoutingEnabled = true
        verify(findChild(page, "autoRoutingNote").visible)
        engine.smartRoutingEnabled = false
        verify(!findChild(page, "autoRoutingNote").visible)
        engine.activeProviderID = "anthropic"
    }

    function test_lockSwitchAsksForThePasswordFirst() {
        const host = openHost()
        clickSection(host.view, "privacy")
        tryCompare(host.view.detailStack, "depth", 1)
        const page = host.view.detailStack.currentItem
        const row = findChild(page, "lockSwitchRow")
        const field = findChild(page, "lockPasswordField")
        verify(!field.visible)
        mouseClick(row.control)
        tryCompare(field, "visible", true)
        compare(row.control.checked, true) // on, pending the password
        compare(field.Accessible.name, "Unlock Quorspan")
        tryCompare(field, "activeFocus", true)
        keyClick(Qt.Key_S)
        keyClick(Qt.Key_Return)
        compare(field.text, "")
        tryCompare(row.control, "checked", true)
        verify(!field.visible)
        mouseClick(row.control)
        tryCompare(row.control, "checked", false)
        verify(!field.visible)
    }

    function openPrivacy(host) {
        clickSection(host.view, "privacy")
        tryCompare(host.view.detailStack, "depth", 1)
        return host.view.detailStack.currentItem
    }

    // While the field is open the switch shows on; Escape in the field or a second click on the
    // switch gives it up, closing only the field.
    function test_theOpenFieldCanBeGivenUp_data() {
        return [{ tag: "Escape" }, { tag: "switch" }]
    }
    function test_theOpenFieldCanBeGivenUp(data) {
        const host = openHost()
        const page = openPrivacy(host)
        const row = findChild(page, "lockSwitchRow")
        const field = findChild(page, "lockPasswordField")
        mouseClick(row.control)
        tryCompare(field, "activeFocus", true)
        compare(row.control.checked, true)
        keyClick(Qt.Key_A)
        if (data.tag === "Escape")
            keyClick(Qt.Key_Escape)
        else
            mouseClick(row.control)
        tryCompare(field, "visible", false)
        compare(field.text, "")
        compare(row.control.checked, false)
        if (data.tag === "Escape")
            verify(row.control.activeFocus, "the keyboard is back on the switch")
        compare(host.showSettings, true)
        verify(host.sheet.visible)
        compare(host.view.window.selection, "privacy")
        // And it opens again.
        mouseClick(row.control)
        tryCompare(field, "visible", true)
        compare(row.control.checked, true)
        keyClick(Qt.Key_Escape)
        tryCompare(field, "visible", false)
        verify(host.sheet.visible)
    }

    function test_aWrongPasswordSaysWhyAndLeavesTheSwitchOff() {
        const said = "The account is locked due to 3 failed logins."
        SettingsTest.scriptLockAnswer(true, said)
        const host = openHost()
        const page = openPrivacy(host)
        const row = findChild(page, "lockSwitchRow")
        const field = findChild(page, "lockPasswordField")
        mouseClick(row.control)
        tryCompare(field, "activeFocus", true)
        keyClick(Qt.Key_W)
        keyClick(Qt.Key_Return)
        const error = findChild(page, "lockError")
        const notice = findChild(page, "lockNotice")
        tryCompare(error, "visible", true)
        compare(error.text, "Authentication failed.")
        verify(notice.visible)
        compare(notice.text, said)
        compare(row.control.checked, false)
        verify(!field.visible)
        verify(row.control.activeFocus)
        // Switching on again asks afresh.
        SettingsTest.scriptLockAnswer(false, "")
        mouseClick(row.control)
        tryCompare(field, "visible", true)
        verify(!error.visible && !notice.visible)
        keyClick(Qt.Key_Escape)
        tryCompare(field, "visible", false)
    }

    function test_modelPickerOpensOverTheWindow() {
        const host = openHost()
        clickSection(host.view, "routing")
        host.view.window.requestModelPicker()
        const picker = findChild(host.view, "settingsModelPickerSheet")
        tryCompare(picker, "opened", true)
        keyClick(Qt.Key_Escape)
        tryCompare(picker, "visible", false)
        compare(host.view.window.showModelPicker, false)
        compare(host.showSettings, true)
        compare(host.view.window.selection, "routing")
    }
}
