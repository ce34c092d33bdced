import QtQuick
import QtQuick.Controls
import QtTest
import Quorspan.Kit
import Quorspan.Theming
import ThemingTest

TestCase {
    id: testCase
    name: "ChatBackgroundEditorView"
    width: 700
    height: 800
    when: windowShown
    visible: true

    Component {
        id: pageComponent
        ChatBackgroundEditorView {
            width: testCase.width
            height: testCase.height
        }
    }

    function alertOf(page) {
        return findChild(page, "backgroundAlert")
    }

    SignalSpy {
        id: closedSpy
        signalName: "closed"
    }

    // "OK", then what the alert's closing led to: it stays closed.
    function pressOK(alert) {
        closedSpy.clear()
        closedSpy.target = alert
        const ok = findChild(alert.footer, "alertOK")
        verify(ok)
        mouseClick(ok)
        closedSpy.wait()
        verify(!alert.visible && !alert.opened, "the alert stays closed")
    }

    function test_anErrorHeldBeforeThePageOpensIsShown() {
        ThemingTestScene.failPhotoImport()
        tryVerify(() => ThemingTestScene.managerError() !== "")
        const page = createTemporaryObject(pageComponent, testCase)
        const alert = alertOf(page)
        tryVerify(() => alert.opened, 3000, "the held error is shown")
        compare(alert.message, ThemingTestScene.managerError())
        pressOK(alert)
        compare(ThemingTestScene.managerError(), "")
    }

    function test_OKClosesTheAlertForBothErrorsAtOnce() {
        const page = createTemporaryObject(pageComponent, testCase)
        const alert = alertOf(page)
        page.model.choosePhoto(Qt.resolvedUrl("no-such-photo.jpg"))
        tryVerify(() => alert.opened)
        const pagesText = alert.message
        verify(pagesText !== "")
        ThemingTestScene.failPhotoImport()
        tryVerify(() => ThemingTestScene.managerError() !== "")
        compare(alert.message, pagesText, "the page's own failure comes first")

        pressOK(alert)
        compare(ThemingTestScene.managerError(), "")
        compare(page.model.alertText, "")
    }
}
