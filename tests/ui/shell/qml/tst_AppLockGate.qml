import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtTest
import Quorspan.Shell
import Quorspan.ShellTest

// The lock gate over the app lock and a scripted authenticator, around a stand-in for the chat:
// a text field and a reply that keeps growing.
Item {
    id: root
    width: 900
    height: 700

    Component {
        id: gateComponent
        AppLockGate {
            anchors.fill: parent
            lock: AppLock
            content: Component {
                Item {
                    objectName: "lockedContent"
                    property alias draft: draftField
                    property alias sheet: sheet
                    property int streamed: 0
                    property alias sheetField: sheetField
                    Popup {
                        id: sheet
                        width: 200
                        height: 100
                        Text { text: "Sheet over the chat" }
                        TextInput {
                            id: sheetField
                            y: 40
                            width: 150
                            height: 30
                        }
                    }
                    TextInput {
                        id: draftField
                        objectName: "draftField"
                        width: 300
                        height: 30
                        focus: true
                    }
                    Timer {
                        interval: 10
                        repeat: true
                        running: true
                        onTriggered: parent.streamed += 1
                    }
                }
            }
        }
    }

    // A stand-in for the chat and the settings as a program on the accessibility bus meets them:
    // a reply's "Copy code", the session cap's stepper, a switch, a slider, a sheet's button, and
    // a control the chat builds while the window is locked.
    Component {
        id: controlsGateComponent
        AppLockGate {
            anchors.fill: parent
            lock: AppLock
            content: Component {
                Item {
                    objectName: "lockedContent"
                    property int copies: 0
                    property int cap: 5
                    property int sheetPresses: 0
                    property int latePresses: 0
                    property bool late: false
                    property alias copyCode: copyCode
                    property alias sessionCap: sessionCap
                    property alias toggle: toggle
                    property alias slider: slider
                    property alias sheet: sheet
                    property alias sheetButton: sheetButton
                    property alias lateLoader: lateLoader
                    Column {
                        Item {
                            id: copyCode
                            width: 28
                            height: 28
                            Accessible.role: Accessible.Button
                            Accessible.name: "Copy code"
                            Accessible.onPressAction: copies += 1
                        }
                        FocusScope {
                            id: sessionCap
                            width: 200
                            height: 30
                            Accessible.role: Accessible.SpinBox
                            Accessible.name: "Session cap"
                            Accessible.onIncreaseAction: cap += 1
                            Accessible.onDecreaseAction: cap -= 1
                        }
                        // Controls join the accessibility tree of their own only once a screen
                        // reader listens, which the offscreen platform never has: named here.
                        Switch { id: toggle; text: "Lock on"; Accessible.role: Accessible.CheckBox; Accessible.name: text }
                        Slider {
                            id: slider
                            from: 0
                            to: 10
                            value: 5
                            stepSize: 1
                            Accessible.role: Accessible.Slider
                            Accessible.name: "Size"
                        }
                        Loader {
                            id: lateLoader
                            active: late
                            sourceComponent: Item {
                                width: 20
                                height: 20
                                Accessible.role: Accessible.Button
                                Accessible.name: "Built while locked"
                                Accessible.onPressAction: latePresses += 1
                            }
                        }
                    }
                    Popup {
                        id: sheet
                        width: 200
                        height: 100
                        Item {
                            id: sheetButton
                            width: 40
                            height: 20
                            Accessible.role: Accessible.Button
                            Accessible.name: "Done"
                            Accessible.onPressAction: sheetPresses += 1
                        }
                    }
                }
            }
        }
    }

    FileDialog { id: importer }
    // What the window controls above the lock screen show under the pointer.
    ToolTip { id: tip; text: "Minimize window" }

    TestCase {
        name: "AppLockGate"
        when: windowShown

        function screenOf(gate) { return findChild(gate, "appLockScreen") }
        function fieldOf(gate) { return findChild(gate, "appLockPasswordField") }
        function contentOf(gate) { return findChild(gate, "lockedContent") }
        function startGate(lockOn) {
            ShellTest.setLockSwitch(lockOn)
            const gate = createTemporaryObject(gateComponent, root)
            verify(gate)
            return gate
        }

        function cleanup() {
            ShellTest.holdAnswers(false)
            ShellTest.releaseAnswers()
            ShellTest.scriptAnswers([])
            ShellTest.setReduceMotion(false)
            ShellTest.setScreenReaderListening(false)
            ShellTest.setLockSwitch(false)
            AppLock.lockIfNeeded()
        }

        // Each control, the action a program does on it, and what it changes when it acts.
        function actionCases(content) {
            return [
                { name: "copy code", item: content.copyCode, action: "Press", state: () => content.copies },
                { name: "session cap", item: content.sessionCap, action: "Increase", state: () => content.cap },
                { name: "switch", item: content.toggle, action: "Toggle", state: () => content.toggle.checked },
                { name: "slider", item: content.slider, action: "Increase", state: () => content.slider.value },
                { name: "sheet's button", item: content.sheetButton, action: "Press", state: () => content.sheetPresses },
            ]
        }

        // A program that took hold of the content's controls (and an open sheet's) before the
        // window locked can work none of them while it is locked, whatever kind of control, nor
        // one it finds afresh, nor one the chat builds meanwhile. Unlocked, they all act again.
        function test_heldControlsDoNothingWhileLocked() {
            ShellTest.setScreenReaderListening(true)
            const gate = createTemporaryObject(controlsGateComponent, root)
            const content = contentOf(gate)
            content.sheet.open()
            tryVerify(() => content.sheet.opened)
            const cases = actionCases(content)
            // Unlocked, each action works: the check below would otherwise prove nothing.
            for (const c of cases) {
                const before = c.state()
                verify(ShellTest.accessibleAction(ShellTest.accessibleId(c.item), c.action), c.name)
                verify(c.state() !== before, c.name + " acts while unlocked")
            }
            const held = cases.map(c => ShellTest.accessibleId(c.item))

            ShellTest.setLockSwitch(true)
            AppLock.lockIfNeeded()
            verify(gate.locked)
            content.late = true
            tryVerify(() => content.lateLoader.item !== null)
            wait(0)
            for (let i = 0; i < cases.length; ++i) {
                const c = cases[i]
                const before = c.state()
                ShellTest.accessibleAction(held[i], c.action)
                compare(c.state(), before, c.name + " acted through a reference held from before the lock")
                ShellTest.accessibleAction(ShellTest.accessibleId(c.item), c.action)
                compare(c.state(), before, c.name + " acted through a reference taken while locked")
            }
            ShellTest.accessibleAction(ShellTest.accessibleId(content.lateLoader.item), "Press")
            compare(content.latePresses, 0, "a control built while locked acted")

            ShellTest.scriptAnswers(["success"])
            AppLock.unlock("x")
            tryVerify(() => !gate.locked)
            for (const c of cases) {
                const before = c.state()
                verify(ShellTest.accessibleAction(ShellTest.accessibleId(c.item), c.action), c.name)
                verify(c.state() !== before, c.name + " acts again once unlocked")
            }
            verify(ShellTest.accessibleAction(ShellTest.accessibleId(content.lateLoader.item), "Press"))
            compare(content.latePresses, 1)
            content.sheet.close()
        }

        function test_lockOffShowsTheContentAndAsksNothing() {
            const before = ShellTest.authenticationRequests()
            const gate = startGate(false)
            verify(AppLock.isUnlocked)
            verify(!screenOf(gate).visible)
            compare(ShellTest.authenticationRequests(), before)
            const draft = contentOf(gate).draft
            draft.forceActiveFocus()
            keyClick(Qt.Key_H)
            keyClick(Qt.Key_I)
            compare(draft.text, "hi")
        }

        function test_lockOnAtStartCoversTheContentAndFocusesTheField() {
            const gate = startGate(true)
            verify(gate.locked)
            verify(screenOf(gate).visible)
            verify(fieldOf(gate).activeFocus)
            compare(fieldOf(gate).Accessible.name, "Unlock Quorspan")
            verify(!contentOf(gate).enabled)
            // Once covered the content leaves the window, so neither focus nor a screen reader finds it.
            tryVerify(() => gate.covered)
            compare(findChild(gate, "appLockContent").parent, null)
            compare(contentOf(gate).Window.window, null)
        }

        function test_keysReachNothingUnderneathWhileARunGoesOn() {
            const gate = startGate(false)
            const content = contentOf(gate)
            content.draft.forceActiveFocus()
            ShellTest.setLockSwitch(true)
            AppLock.lockIfNeeded()
            verify(gate.locked)
            verify(!content.draft.activeFocus)
            keyClick(Qt.Key_X)
            compare(content.draft.text, "")
            const streamed = content.streamed
            tryVerify(() => content.streamed > streamed + 3)
        }

        // A sheet the chat opened sits in the window's overlay, above everything. From the moment
        // the window locks it is out of the window (neither drawn nor on the accessibility bus),
        // and it stays out whatever the window goes through: a tool tip coming and going in the
        // same overlay, the window hidden, shown and focused again. It comes back as it was.
        function test_anOpenSheetLeavesTheWindowWhileLocked() {
            const gate = startGate(false)
            const content = contentOf(gate)
            const sheet = content.sheet
            sheet.open()
            tryVerify(() => sheet.opened)
            verify(sheet.contentItem.Window.window !== null)
            ShellTest.setLockSwitch(true)
            AppLock.lockIfNeeded()
            compare(content.Window.window, null, "the content left the window at once")
            compare(sheet.contentItem.Window.window, null, "the sheet left the window at once")
            compare(screenOf(gate).opacity, 1)
            tip.open()
            tryVerify(() => tip.opened)
            compare(sheet.contentItem.Window.window, null, "a tool tip brought the sheet back")
            tip.close()
            tryVerify(() => !tip.visible)
            for (const state of [Qt.ApplicationInactive, Qt.ApplicationHidden, Qt.ApplicationActive,
                                 Qt.ApplicationInactive, Qt.ApplicationActive]) {
                gate.applicationState = state
                compare(sheet.contentItem.Window.window, null, "the sheet came back in state " + state)
            }
            verify(fieldOf(gate).activeFocus)
            ShellTest.scriptAnswers(["success"])
            AppLock.unlock("x")
            tryVerify(() => !gate.locked)
            tryVerify(() => sheet.contentItem.Window.window !== null && sheet.visible)
            verify(content.Window.window !== null)
        }

        // The focus goes back where it was before the lock, in the content or in a sheet over it;
        // keys typed after unlocking reach it, never the lock screen's field.
        function test_unlockingGivesTheFocusBack_data() {
            return [{tag: "content", inSheet: false}, {tag: "sheet", inSheet: true}]
        }
        function test_unlockingGivesTheFocusBack(data) {
            const gate = startGate(false)
            const content = contentOf(gate)
            if (data.inSheet) {
                content.sheet.open()
                tryVerify(() => content.sheet.opened)
            }
            const target = data.inSheet ? content.sheetField : content.draft
            target.forceActiveFocus()
            verify(target.activeFocus)
            ShellTest.setLockSwitch(true)
            gate.applicationState = Qt.ApplicationInactive
            verify(gate.locked)
            gate.applicationState = Qt.ApplicationActive
            verify(fieldOf(gate).activeFocus)
            ShellTest.scriptAnswers(["success"])
            AppLock.unlock("x")
            tryVerify(() => !gate.locked)
            tryVerify(() => target.activeFocus)
            verify(!fieldOf(gate).activeFocus)
            keyClick(Qt.Key_K)
            compare(target.text, "k")
            compare(fieldOf(gate).text, "")
            content.sheet.close()
        }

        function test_inactiveLocksAndActiveFocusesTheField() {
            const gate = startGate(false)
            ShellTest.setLockSwitch(true)
            verify(!gate.locked, "the switch alone does not lock a running window")
            gate.applicationState = Qt.ApplicationInactive
            verify(gate.locked)
            contentOf(gate).draft.forceActiveFocus()
            gate.applicationState = Qt.ApplicationActive
            verify(fieldOf(gate).activeFocus)
        }

        function test_failureThenSuccessUnlocksKeepingTheFailureText() {
            const gate = startGate(true)
            ShellTest.scriptAnswers(["failed", "success"])
            const field = fieldOf(gate)
            field.forceActiveFocus()
            keyClick(Qt.Key_W)
            keyClick(Qt.Key_Return)
            compare(field.text, "")
            compare(ShellTest.lastPassword(), "w")
            tryCompare(AppLock, "lastError", "Authentication failed.")
            const error = findChild(gate, "appLockError")
            verify(error.visible)
            compare(error.text, "Authentication failed.")
            verify(gate.locked)
            keyClick(Qt.Key_R)
            mouseClick(findChild(gate, "appLockUnlockButton"))
            compare(field.text, "")
            tryVerify(() => !gate.locked)
            compare(AppLock.lastError, "Authentication failed.")
            tryVerify(() => !screenOf(gate).visible)
            compare(findChild(gate, "appLockContent").parent, gate)
            verify(contentOf(gate).visible && contentOf(gate).enabled)
        }

        function test_submitsWhileOneRunsMakeOneTransaction() {
            const gate = startGate(true)
            ShellTest.holdAnswers(true)
            ShellTest.scriptAnswers(["success"])
            const before = ShellTest.authenticationRequests()
            const field = fieldOf(gate)
            field.forceActiveFocus()
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_B)
            keyClick(Qt.Key_Return)
            mouseClick(findChild(gate, "appLockUnlockButton"))
            compare(ShellTest.authenticationRequests(), before + 1)
            ShellTest.releaseAnswers()
            tryVerify(() => !gate.locked)
        }

        function test_openingTheFileImporterDoesNotLock() {
            const gate = startGate(false)
            ShellTest.setLockSwitch(true)
            importer.open()
            wait(100)
            importer.close()
            wait(50)
            verify(AppLock.isUnlocked)
            verify(!gate.locked)
        }

        function test_reduceMotionShowsAndHidesTheScreenAtOnce() {
            ShellTest.setReduceMotion(true)
            const gate = startGate(false)
            ShellTest.setLockSwitch(true)
            AppLock.lockIfNeeded()
            compare(screenOf(gate).opacity, 1)
            verify(gate.covered)
            ShellTest.scriptAnswers(["success"])
            AppLock.unlock("x")
            tryVerify(() => AppLock.isUnlocked)
            compare(screenOf(gate).opacity, 0)
            verify(!screenOf(gate).visible)
        }
    }
}
