pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtTest
import Quorspan.Kit
import Quorspan.Settings
import Quorspan.SettingsTest

TestCase {
    id: testCase
    name: "UsageAndToolsPages"
    when: windowShown
    visible: true
    width: 760
    height: 900

    Component {
        id: usageComponent
        UsageCostsView {
            width: testCase.width
            height: testCase.height
            engine: SettingsTest.engine
        }
    }
    Component {
        id: toolsComponent
        ToolsSettingsView {
            width: testCase.width
            height: testCase.height
            engine: SettingsTest.engine
        }
    }

    function cleanup() {
        SettingsTest.engine.resetTokenStats()
        SettingsTest.engine.toolsEnabled = true
    }

    function test_resetDialogShowsTitleMessageAndBothActionsInOrder() {
        const page = createTemporaryObject(usageComponent, testCase)
        verify(findChild(page, "usageEmptyView").visible)
        const button = findChild(page, "resetUsageButton")
        verify(!button.enabled)

        SettingsTest.recordTokens("openai", 1234567, 20)
        tryVerify(() => button.enabled)
        verify(!findChild(page, "noProviderUsage").visible)
        tryCompare(findChild(page, "promptTokens"), "text", "In 1,234,567")
        waitForRendering(button)
        mouseClick(button)

        const dialog = findChild(page, "resetUsageDialog")
        tryVerify(() => dialog.opened)
        compare(dialog.title, "Reset usage statistics?")
        verify(dialog.header && dialog.header.visible)
        compare(findChild(dialog, "resetUsageMessage").text, "This clears token counts and estimated costs.")
        const reset = findChild(dialog.footer, "confirmButton")
        const cancel = findChild(dialog.footer, "cancelButton")
        compare(reset.text, "Reset")
        compare(cancel.text, "Cancel")
        verify(reset.visible && cancel.visible)
        const resetX = reset.mapToItem(null, 0, 0).x
        const cancelX = cancel.mapToItem(null, 0, 0).x
        verify(resetX < cancelX, "Reset at " + resetX + ", Cancel at " + cancelX)

        // Cancel keeps the counts; Reset clears them and the page says so.
        mouseClick(cancel)
        tryVerify(() => !dialog.visible)
        verify(!page.model.confirmReset)
        verify(page.model.hasUsage)
        mouseClick(button)
        tryVerify(() => dialog.opened)
        mouseClick(reset)
        tryVerify(() => !dialog.visible)
        tryVerify(() => findChild(page, "noProviderUsage").visible)
        verify(!page.model.confirmReset)
        verify(findChild(page, "usageEmptyView").visible)
    }

    function test_capStepperWritesTheCap() {
        const page = createTemporaryObject(usageComponent, testCase)
        SettingsTest.engine.storedSpendCapUSD = 1
        const value = findChild(page, "sessionCapValue")
        compare(value.text, "$1")
        const down = findChild(page, "decreaseCapButton")
        waitForRendering(down)
        mouseClick(down)
        compare(SettingsTest.engine.storedSpendCapUSD, 0)
        compare(value.text, "Off")
        verify(!down.enabled)
        mouseClick(findChild(page, "increaseCapButton"))
        compare(value.text, "$1")
        SettingsTest.engine.storedSpendCapUSD = 5
    }

    function test_disabledToolSectionStillShowsEachValue() {
        const page = createTemporaryObject(toolsComponent, testCase)
        const engine = SettingsTest.engine
        engine.urlReaderToolEnabled = false
        engine.calculatorToolEnabled = false
        const rows = findChild(page, "toolRows")
        const switches = []
        for (let i = 0; i < rows.content.length; ++i) {
            const toggle = findChild(rows.content[i], "toolSwitch")
            if (toggle)
                switches.push(toggle)
        }
        compare(switches.length, 4)
        const expected = [true, false, true, false]

        engine.toolsEnabled = false
        const section = findChild(page, "perToolSection")
        verify(!section.enabled)
        for (let i = 0; i < 4; ++i) {
            verify(!switches[i].enabled, "switch " + i)
            compare(switches[i].checked, expected[i], "switch " + i)
        }
        // A click on a disabled switch changes nothing.
        mouseClick(switches[0])
        verify(engine.currentTimeToolEnabled)

        engine.toolsEnabled = true
        for (let i = 0; i < 4; ++i) {
            verify(switches[i].enabled)
            compare(switches[i].checked, expected[i])
        }
        engine.calculatorToolEnabled = true
    }
}
