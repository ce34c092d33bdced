pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtTest
import Quorspan.Kit
import Quorspan.Models
import Quorspan.Settings
import Quorspan.Theming

// While the window is locked its content and its overlay leave the window and come back once it
// unlocks (the lock gate does so). The dialogs and sheets the pages declare still open after that,
// centred in the window, and nothing loops on the way.
TestCase {
    id: testCase
    name: "PopupsAfterALock"
    when: windowShown
    visible: true
    width: 900
    height: 700

    function init() {
        failOnWarning(/Binding loop detected/)
    }

    Component {
        id: confirmation
        Item {
            ConfirmationDialog { objectName: "popup"; title: "Reset all learned preferences?"; confirmText: "Reset all" }
        }
    }
    Component {
        id: alert
        Item {
            ThemingAlert { objectName: "popup"; title: "Couldn\u2019t import"; message: "The file is not a theme." }
        }
    }
    Component {
        id: nestedSheet
        Item {
            PickerNestedSheet { objectName: "popup" }
        }
    }
    Component {
        id: keyPage
        ProviderCredentialSetupView { width: 620; height: 640 }
    }
    Component {
        id: studio
        ThemeStudioView { width: 700; height: 600 }
    }

    function test_aPopupOpensInTheWindowAfterALock_data() {
        return [
            { tag: "confirmation", component: confirmation, popup: "popup" },
            { tag: "theming alert", component: alert, popup: "popup" },
            { tag: "picker's nested sheet", component: nestedSheet, popup: "popup" },
            { tag: "key page's delete dialog", component: keyPage, popup: "deleteDialog" },
            { tag: "theme studio's discard dialog", component: studio, popup: "discardDialog" },
        ]
    }
    function test_aPopupOpensInTheWindowAfterALock(data) {
        const page = createTemporaryObject(data.component, testCase)
        verify(page)
        const popup = findChild(page, data.popup)
        verify(popup, data.popup)
        // Locked, then unlocked.
        const overlay = testCase.Overlay.overlay
        const overlayHome = overlay.parent
        page.parent = null
        overlay.parent = null
        wait(0)
        overlay.parent = overlayHome
        page.parent = testCase

        popup.open()
        tryCompare(popup, "opened", true)
        fuzzyCompare(popup.x + popup.width / 2, testCase.width / 2, 1)
        fuzzyCompare(popup.y + popup.height / 2, testCase.height / 2, 1)
        popup.close()
        tryCompare(popup, "visible", false)
    }
}
