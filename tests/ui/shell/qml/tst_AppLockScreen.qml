import QtQuick
import QtTest
import Quorspan.Kit
import Quorspan.Shell
import Quorspan.ShellTest

// The lock screen over the app lock and a scripted authenticator: what the system says while it
// checks the password shows under the field, every message in order, and stays after a refusal;
// a window locked again during a check takes a new password at once.
Item {
    id: root
    width: 900
    height: 700

    Component {
        id: screenComponent
        AppLockScreen {
            anchors.fill: parent
            lock: AppLock
        }
    }

    TestCase {
        name: "AppLockScreen"
        when: windowShown

        function cleanup() {
            ShellTest.holdAnswers(false)
            ShellTest.releaseAnswers()
            ShellTest.scriptAnswers([])
            ShellTest.scriptMessages([])
            ShellTest.setDark(false)
            ShellTest.setLockSwitch(false)
            AppLock.lockIfNeeded()
        }

        // The lines under the field that show what the system said, top to bottom.
        function messageLines(screen) {
            const list = findChild(screen, "appLockSystemMessages")
            const lines = []
            for (let i = 0; i < list.children.length; ++i) {
                const line = list.children[i]
                if (line.objectName === "appLockSystemMessage" && line.visible)
                    lines.push(line)
            }
            return lines.sort((a, b) => a.y - b.y)
        }
        function textsOf(lines) { return lines.map(line => line.text) }

        function test_theSystemsWordsShowUnderTheField_data() {
            const finger = "info:Place your finger on the reader"
            const locked = "error:The account is locked due to 3 failed logins."
            const wait = "error:(The account will be unlocked in 10 minutes)"
            return [
                { tag: "a notice, light", said: [finger], dark: false },
                { tag: "a notice, dark", said: [finger], dark: true },
                { tag: "a refusal's reason, light", said: [locked], dark: false },
                { tag: "a refusal's reason, dark", said: [locked], dark: true },
                { tag: "two reasons, in order", said: [locked, wait], dark: false },
                { tag: "a notice and a reason, dark", said: [finger, locked], dark: true },
                { tag: "only the last few of many", said: [finger, "info:one", "info:two", "info:three", locked],
                  dark: false },
            ]
        }
        function test_theSystemsWordsShowUnderTheField(data) {
            ShellTest.setDark(data.dark)
            ShellTest.setLockSwitch(true)
            AppLock.lockIfNeeded()
            const screen = createTemporaryObject(screenComponent, root)
            const field = findChild(screen, "appLockPasswordField")
            const expected = data.said.slice(-4).map(said => ({
                text: said.substring(said.indexOf(":") + 1), error: said.startsWith("error:") }))
            const texts = expected.map(line => line.text)

            ShellTest.scriptMessages(data.said)
            ShellTest.scriptAnswers(["failed"])
            ShellTest.holdAnswers(true)
            screen.focusField()
            keyClick(Qt.Key_W)
            keyClick(Qt.Key_Return)
            // While the check runs.
            tryVerify(() => JSON.stringify(textsOf(messageLines(screen))) === JSON.stringify(texts), 5000,
                      "every message of the check, oldest first")
            verify(AppLock.isBusy)
            const lines = messageLines(screen)
            for (let i = 0; i < lines.length; ++i) {
                compare(lines[i].Accessible.name, expected[i].text)
                verify(Qt.colorEqual(lines[i].color, expected[i].error ? QuorTheme.danger : QuorTheme.secondaryStyle))
            }
            tryVerify(() => lines[0].mapToItem(screen, 0, 0).y >= field.mapToItem(screen, 0, field.height).y,
                      5000, "under the password field")
            // After it failed.
            ShellTest.releaseAnswers()
            tryCompare(AppLock, "lastError", "Authentication failed.")
            compare(textsOf(messageLines(screen)), texts)
            compare(findChild(screen, "appLockError").text, "Authentication failed.")
        }

        // Locked again while the system still checks a password: the field takes the next one at
        // once, and the screen says it is checking while that one waits for the first to end.
        function test_lockedAgainDuringACheckTheFieldTakesANewPassword() {
            ShellTest.setLockSwitch(true)
            AppLock.lockIfNeeded()
            const screen = createTemporaryObject(screenComponent, root)
            const field = findChild(screen, "appLockPasswordField")
            const checking = findChild(screen, "appLockChecking")
            verify(!checking.visible)
            ShellTest.scriptAnswers(["success"])
            ShellTest.holdAnswers(true)
            const before = ShellTest.authenticationRequests()
            screen.focusField()
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_Return)
            tryVerify(() => AppLock.isBusy)
            verify(field.readOnly)
            verify(checking.visible)

            AppLock.lockIfNeeded()
            verify(!field.readOnly, "the field takes input at once")
            verify(!checking.visible)
            screen.focusField()
            keyClick(Qt.Key_B)
            compare(field.text, "b")
            keyClick(Qt.Key_Return)
            compare(field.text, "", "the password went to the check")
            verify(AppLock.isBusy)
            verify(checking.visible, "it waits for the first check, and says so")
            compare(ShellTest.authenticationRequests(), before + 1)

            ShellTest.holdAnswers(false)
            ShellTest.releaseAnswers()
            tryVerify(() => AppLock.isUnlocked)
            compare(ShellTest.lastPassword(), "b")
            verify(!checking.visible)
        }

        function test_aSuccessTakesTheWordsAway() {
            ShellTest.setLockSwitch(true)
            AppLock.lockIfNeeded()
            const screen = createTemporaryObject(screenComponent, root)
            ShellTest.scriptMessages(["info:Place your finger on the reader"])
            ShellTest.scriptAnswers(["success"])
            screen.focusField()
            keyClick(Qt.Key_R)
            keyClick(Qt.Key_Return)
            tryVerify(() => AppLock.isUnlocked)
            compare(messageLines(screen), [])
            verify(!findChild(screen, "appLockSystemMessages").visible)
        }
    }
}
