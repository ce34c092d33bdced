import QtQuick
import QtTest
import Quorspan.Kit
import Quorspan.Shell
import Quorspan.ShellTest

// The lock screen over the app lock and a scripted authenticator: what the system says while it
// checks the password shows under the field, and stays after a refusal.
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

        function test_theSystemsWordsShowUnderTheField_data() {
            return [
                { tag: "a notice, light", said: "info:Place your finger on the reader", dark: false, error: false },
                { tag: "a notice, dark", said: "info:Place your finger on the reader", dark: true, error: false },
                { tag: "a refusal's reason, light", said: "error:The account is locked due to 3 failed logins.",
                  dark: false, error: true },
                { tag: "a refusal's reason, dark", said: "error:The account is locked due to 3 failed logins.",
                  dark: true, error: true },
            ]
        }
        function test_theSystemsWordsShowUnderTheField(data) {
            ShellTest.setDark(data.dark)
            ShellTest.setLockSwitch(true)
            AppLock.lockIfNeeded()
            const screen = createTemporaryObject(screenComponent, root)
            const field = findChild(screen, "appLockPasswordField")
            const message = findChild(screen, "appLockSystemMessage")

            ShellTest.scriptMessages([data.said])
            ShellTest.scriptAnswers(["failed"])
            ShellTest.holdAnswers(true)
            screen.focusField()
            keyClick(Qt.Key_W)
            keyClick(Qt.Key_Return)
            const text = data.said.substring(data.said.indexOf(":") + 1)
            // While the check runs.
            tryCompare(message, "text", text)
            verify(message.visible)
            verify(AppLock.isBusy)
            compare(message.Accessible.name, text)
            verify(Qt.colorEqual(message.color, data.error ? QuorTheme.danger : QuorTheme.secondaryStyle))
            tryVerify(() => message.mapToItem(screen, 0, 0).y >= field.mapToItem(screen, 0, field.height).y,
                      5000, "under the password field")
            // After it failed.
            ShellTest.releaseAnswers()
            tryCompare(AppLock, "lastError", "Authentication failed.")
            verify(message.visible)
            compare(message.text, text)
            compare(findChild(screen, "appLockError").text, "Authentication failed.")
        }

        function test_aSuccessTakesTheWordsAway() {
            ShellTest.setLockSwitch(true)
            AppLock.lockIfNeeded()
            const screen = createTemporaryObject(screenComponent, root)
            const message = findChild(screen, "appLockSystemMessage")
            ShellTest.scriptMessages(["info:Place your finger on the reader"])
            ShellTest.scriptAnswers(["success"])
            screen.focusField()
            keyClick(Qt.Key_R)
            keyClick(Qt.Key_Return)
            tryVerify(() => AppLock.isUnlocked)
            compare(message.text, "")
            verify(!message.visible)
        }
    }
}
