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
            ShellTest.setLockSwitch(false)
            AppLock.lockIfNeeded()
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
