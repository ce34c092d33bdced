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
        if (data.tag === "Done")
            mouseClick(findChild(host.view, "settingsDoneButton"))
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
}
