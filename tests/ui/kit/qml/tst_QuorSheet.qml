pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtTest
import Quorspan.Kit

// A sheet in the smallest window: centred, and never under the window controls, which float
// above every sheet in the title band at the top-left corner.
TestCase {
    id: testCase
    name: "QuorSheet"
    width: 920
    height: 600
    visible: true
    when: windowShown

    Component {
        id: sheetComponent
        QuorSheet {
            Item {}
        }
    }
    // The window's content under the sheet: what a Tab would reach there.
    Button {
        id: behind
        objectName: "behind"
        text: "Open chats"
    }
    Component {
        id: formSheetComponent
        QuorSheet {
            FocusScope {
                anchors.fill: parent
                focus: true
                Column {
                    Button { objectName: "first"; text: "First" }
                    Button { objectName: "second"; text: "Second" }
                }
            }
        }
    }

    function inside(item, ancestor) {
        for (let at = item; at; at = at.parent) {
            if (at === ancestor)
                return true
        }
        return false
    }

    // The keys never go to the window's content while a sheet is open: given there (as a
    // control that goes away or a menu that closes hands them back), the sheet takes them back,
    // to the control it last held or, once that is gone, to its first one.
    function test_theKeysStayInAnOpenSheet() {
        const sheet = createTemporaryObject(formSheetComponent, testCase)
        sheet.shown = true
        tryCompare(sheet, "opened", true)
        const second = findChild(sheet.contentItem, "second")
        second.forceActiveFocus(Qt.TabFocusReason)
        behind.forceActiveFocus()
        tryVerify(() => second.activeFocus, 2000, "the control that had the keys has them back")

        second.visible = false
        behind.forceActiveFocus()
        tryVerify(() => inside(testCase.Window.activeFocusItem, sheet.contentItem), 2000, "the keys in the sheet")
        compare(testCase.Window.activeFocusItem, findChild(sheet.contentItem, "first"))
        keyClick(Qt.Key_Tab)
        verify(inside(testCase.Window.activeFocusItem, sheet.contentItem), "Tab stays in the sheet")

        // Closed, the sheet lets the keys go.
        sheet.shown = false
        tryCompare(sheet, "visible", false)
        behind.forceActiveFocus()
        wait(0)
        verify(behind.activeFocus)
    }

    function test_aSheetKeepsClearOfTheWindowControls_data() {
        return [
            // The settings sheet: wide enough to reach the controls in this window.
            { tag: "wide", idealWidth: 800, idealHeight: 600, minimumWidth: 760, minimumHeight: 540, centredVertically: false },
            { tag: "narrow", idealWidth: 620, idealHeight: 560, minimumWidth: 520, minimumHeight: 420, centredVertically: true },
        ]
    }
    function test_aSheetKeepsClearOfTheWindowControls(data) {
        const sheet = createTemporaryObject(sheetComponent, testCase, {
            idealWidth: data.idealWidth, idealHeight: data.idealHeight, minimumWidth: data.minimumWidth, minimumHeight: data.minimumHeight })
        sheet.shown = true
        tryCompare(sheet, "opened", true)
        const window = sheet.parent
        const metrics = QuorKitRules.metrics
        const controlsRight = metrics.windowControlsReserve
        const controlsBottom = metrics.titleBandHeight
        verify(sheet.x >= controlsRight || sheet.y >= controlsBottom,
               "sheet at " + sheet.x + "," + sheet.y + " under the controls (to " + controlsRight + "," + controlsBottom + ")")
        compare(sheet.x, (window.width - sheet.width) / 2, "centred across")
        verify(sheet.height >= data.minimumHeight)
        verify(sheet.y + sheet.height <= window.height)
        if (data.centredVertically)
            compare(sheet.y, (window.height - sheet.height) / 2)
        sheet.shown = false
    }
}
