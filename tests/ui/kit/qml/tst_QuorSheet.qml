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
