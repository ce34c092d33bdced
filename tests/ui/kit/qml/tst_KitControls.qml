pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtTest
import Quorspan.Kit
import Quorspan.KitTest

// The kit's keyboard helpers and controls: a control reached by Tab is scrolled into view, Return
// presses the focused button as Space does, and every button and switch reads at the contrast
// the theme's engine asks for, in light and dark, enabled controls never dimmed and disabled ones
// always.
TestCase {
    id: testCase
    name: "KitControls"
    width: 400
    height: 300
    visible: true
    when: windowShown

    function cleanup() {
        KitTest.setDark(false)
    }

    ReturnKeyActivation {
        window: testCase.Window.window
    }

    Component {
        id: pageComponent
        Flickable {
            id: page
            width: 300
            height: 200
            contentHeight: column.height
            clip: true
            FocusReveal.enabled: true
            readonly property alias column: column
            Column {
                id: column
                width: page.width
                Repeater {
                    model: 12
                    delegate: Button {
                        required property int index
                        objectName: "button" + index
                        width: 300
                        height: 60
                        text: "Button " + index
                    }
                }
            }
        }
    }

    function shows(page, item) {
        const place = item.mapToItem(page, 0, 0)
        return place.y >= 0 && place.y + item.height <= page.height
    }

    function test_tabScrollsTheFocusedControlIntoViewBothWays() {
        const page = createTemporaryObject(pageComponent, testCase)
        const first = findChild(page, "button0")
        first.forceActiveFocus(Qt.TabFocusReason)
        for (let i = 1; i < 12; ++i) {
            keyClick(Qt.Key_Tab)
            const focused = findChild(page, "button" + i)
            verify(focused.activeFocus, "button " + i)
            verify(shows(page, focused), "button " + i + " at " + focused.mapToItem(page, 0, 0).y)
        }
        verify(page.contentY > 0)
        for (let i = 10; i >= 0; --i) {
            keyClick(Qt.Key_Backtab)
            verify(shows(page, findChild(page, "button" + i)), "back to button " + i)
        }
        compare(page.contentY, 0)
    }

    // A click on a control half below the fold lands on it: the page does not move under the press.
    function test_aClickedControlStaysUnderThePointer() {
        const page = createTemporaryObject(pageComponent, testCase)
        const half = findChild(page, "button3")
        const spy = createTemporaryObject(clickSpy, testCase, { target: half })
        mouseClick(half, half.width / 2, 10)
        compare(page.contentY, 0)
        compare(spy.count, 1)
    }
    Component {
        id: clickSpy
        SignalSpy { signalName: "clicked" }
    }

    function test_aVisibleControlDoesNotMoveThePage() {
        const page = createTemporaryObject(pageComponent, testCase)
        findChild(page, "button1").forceActiveFocus(Qt.TabFocusReason)
        compare(page.contentY, 0)
    }

    Component {
        id: keysComponent
        Column {
            property int clicks: 0
            property int ownReturns: 0
            readonly property alias button: button
            readonly property alias toggle: toggle
            readonly property alias field: field
            readonly property alias ownKeys: ownKeys
            Button { id: button; text: "Press"; onClicked: parent.clicks += 1 }
            QuorSwitch { id: toggle }
            TextField { id: field }
            Button {
                id: ownKeys
                text: "Own"
                onClicked: parent.clicks += 100
                Keys.onReturnPressed: parent.ownReturns += 1
            }
        }
    }

    function test_returnPressesTheFocusedButtonAsSpaceDoes_data() {
        return [{ tag: "Return", key: Qt.Key_Return }, { tag: "Enter", key: Qt.Key_Enter }]
    }
    function test_returnPressesTheFocusedButtonAsSpaceDoes(data) {
        const keys = createTemporaryObject(keysComponent, testCase)
        keys.button.forceActiveFocus(Qt.TabFocusReason)
        keyClick(data.key)
        compare(keys.clicks, 1)
        keys.toggle.forceActiveFocus(Qt.TabFocusReason)
        keyClick(data.key)
        verify(keys.toggle.checked)
        // A field and a button that answer the key themselves keep it.
        keys.field.forceActiveFocus(Qt.TabFocusReason)
        keyClick(data.key)
        compare(keys.clicks, 1)
        keys.ownKeys.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Return)
        compare(keys.ownReturns, 1)
        compare(keys.clicks, 1)
    }

    // In a sheet (a modal popup, which takes every key it is sent) as anywhere else.
    Component {
        id: sheetComponent
        Popup {
            id: sheet
            parent: Overlay.overlay
            modal: true
            focus: true
            width: 200
            height: 200
            property int clicks: 0
            readonly property alias button: sheetButton
            Button {
                id: sheetButton
                text: "Reset"
                onClicked: sheet.clicks += 1
            }
        }
    }
    function test_returnPressesAButtonInASheet() {
        const sheet = createTemporaryObject(sheetComponent, testCase)
        sheet.open()
        tryVerify(() => sheet.opened)
        sheet.button.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Return)
        compare(sheet.clicks, 1)
        sheet.close()
    }

    function test_aDisabledButtonIgnoresReturn() {
        const keys = createTemporaryObject(keysComponent, testCase)
        keys.button.forceActiveFocus(Qt.TabFocusReason)
        keys.button.enabled = false
        keyClick(Qt.Key_Return)
        compare(keys.clicks, 0)
    }

    Component {
        id: buttonComponent
        QuorButton { text: "Reset" }
    }
    Component {
        id: switchComponent
        QuorSwitch {}
    }

    function textColour(control) {
        return findChild(control, "buttonText").color
    }

    function test_everyControlReadsOnItsSurface_data() {
        const rows = []
        for (const dark of [false, true]) {
            for (const kind of [QuorButton.Plain, QuorButton.Prominent, QuorButton.Destructive]) {
                for (const flat of [false, true])
                    rows.push({ tag: (dark ? "dark" : "light") + " kind " + kind + (flat ? " flat" : ""), dark: dark, kind: kind, flat: flat })
            }
        }
        return rows
    }
    function test_everyControlReadsOnItsSurface(data) {
        KitTest.setDark(data.dark)
        for (const surface of [QuorTheme.runtime.chatBackground, QuorTheme.chipFill, QuorTheme.secondaryWarmCanvas]) {
            const button = createTemporaryObject(buttonComponent, testCase, { kind: data.kind, flat: data.flat, surface: surface })
            const under = button.style.hasFill ? button.style.fill : surface
            const ratio = QuorKitRules.contrastRatio(textColour(button), under)
            verify(ratio >= 4.5, "text " + textColour(button) + " on " + under + ": " + ratio.toFixed(2))
            compare(button.opacity, 1)
            button.enabled = false
            verify(button.opacity < 0.6)
        }
    }

    function test_switchTrackTakesTheAccentAndReads_data() {
        return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
    }
    function test_switchTrackTakesTheAccentAndReads(data) {
        KitTest.setDark(data.dark)
        const toggle = createTemporaryObject(switchComponent, testCase, { checked: true })
        const track = findChild(toggle, "switchTrack")
        // The track lies within the switch, so a row leaves room for it.
        verify(track.x >= 0 && track.x + track.width <= toggle.width, track.x + " + " + track.width + " in " + toggle.width)
        verify(QuorKitRules.contrastRatio(track.color, toggle.surface) >= 3, "" + track.color)
        verify(Qt.colorEqual(QuorKitRules.readableOn(QuorTheme.runtime.accent, toggle.surface, 3), track.color))
        compare(toggle.opacity, 1)
        toggle.checked = false
        verify(track.color !== QuorTheme.runtime.accent)
        toggle.enabled = false
        verify(toggle.opacity < 0.6)
    }
}
