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

    // The style choices are the kit's radio rows: the chosen one alone carries the checkmark, and
    // a click moves it. "Done" is the kit's, in the title bar.
    function test_styleChoicesAreKitRadioRowsAndDoneIsTheKits() {
        const page = createTemporaryObject(pageComponent, testCase)
        const kinds = ["none", "solid", "gradient", "image"].map(kind => findChild(page, "kindRow-" + kind))
        for (const row of kinds)
            verify(row instanceof QuorRadioButton, "a kit radio row")
        const checked = () => kinds.filter(row => row.checked).map(row => row.text)
        const marks = () => kinds.filter(row => findChild(row, "radioCheckmark").visible).map(row => row.text)
        compare(checked(), [page.model.kindNames[page.model.kindKeys.indexOf(page.model.kind)]])
        mouseClick(kinds[2])
        tryCompare(page.model, "kind", "gradient")
        compare(checked(), ["Gradient"])
        compare(marks(), ["Gradient"])
        const mark = findChild(kinds[2], "radioCheckmark")
        verify(QuorKitRules.contrastRatio(mark.color, kinds[2].surface) >= 3)
        const done = findChild(page, "doneButton")
        verify(done !== null, "Done in the title bar")
        verify(done instanceof QuorDoneButton, "the kit's Done: " + done)
    }
}
