pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Quorspan.Kit
import Quorspan.Onboarding

TestCase {
    id: testCase
    name: "LegalDocumentSheet"
    when: windowShown
    visible: true
    width: 1400
    height: 700

    Component {
        id: sheetComponent
        LegalDocumentSheet {}
    }
    Component {
        id: readerComponent
        LegalDocumentReader {}
    }
    SignalSpy {
        id: doneSpy
        signalName: "done"
    }

    function test_columnWidth_data() {
        return [
            {tag: "wide", width: 1400, column: 720, x: 340},
            {tag: "narrow", width: 500, column: 500, x: 0},
        ]
    }
    function test_columnWidth(data) {
        const sheet = createTemporaryObject(sheetComponent, testCase, {width: data.width, height: 600,
                                                                      document: Legal.LegalDocument.terms})
        const column = findChild(sheet, "legalColumn")
        const view = findChild(sheet, "legalMarkdownView")
        tryVerify(() => view.blockCount > 0)
        compare(column.width, data.column)
        compare(column.x, data.x)
        compare(view.width, data.column - 40)
        compare(findChild(sheet, "legalSheetTitle").text, "Terms of Use")
    }

    function test_shippedDocumentRendersItsHeading() {
        const sheet = createTemporaryObject(sheetComponent, testCase, {width: 720, height: 600,
                                                                      document: Legal.LegalDocument.aiDisclaimer})
        tryVerify(() => findChild(sheet, "legalHeading1") !== null)
        compare(findChild(sheet, "legalHeading1").Accessible.name, "Quorspan AI Disclaimer")
    }

    function test_longDocumentScrollsToItsEnd() {
        let text = "# Long\n\n"
        for (let i = 0; i < 80; ++i)
            text += "Paragraph " + i + " with **bold** words.\n\n"
        const reader = createTemporaryObject(readerComponent, testCase, {width: 600, height: 400, markdown: text})
        const scroll = findChild(reader, "legalReaderScroll")
        tryVerify(() => scroll.contentHeight > 2000)
        verify(!reader.reportedEnd)
        // One wheel step each poll until the end shows, however slowly a loaded or instrumented
        // build moves the view.
        tryVerify(() => {
            if (!scroll.atYEnd)
                mouseWheel(scroll, 300, 200, 0, -120)
            return scroll.atYEnd
        }, 60000)
        tryVerify(() => reader.reportedEnd)
        const marker = findChild(reader, "legalEndMarker")
        const top = marker.mapToItem(scroll, 0, 0).y
        verify(top > 0 && top <= scroll.height + 16, "marker at " + top)
    }

    function test_readingKeysScrollTheDocument() {
        const sheet = createTemporaryObject(sheetComponent, testCase, {width: 720, height: 400,
                                                                      document: Legal.LegalDocument.privacy})
        const scroll = findChild(sheet, "legalReaderScroll")
        tryVerify(() => scroll.contentHeight > 2 * scroll.height)
        const done = findChild(sheet, "legalSheetDoneButton")
        done.forceActiveFocus()
        keyClick(Qt.Key_PageDown)
        verify(scroll.contentY > 0)
        keyClick(Qt.Key_End)
        verify(scroll.atYEnd)
        keyClick(Qt.Key_Home)
        compare(scroll.contentY, 0)
    }

    function test_doneEmitsDone() {
        const sheet = createTemporaryObject(sheetComponent, testCase, {width: 720, height: 600})
        doneSpy.target = sheet
        doneSpy.clear()
        const done = findChild(sheet, "legalSheetDoneButton")
        compare(done.text, "Done")
        verify(done instanceof QuorDoneButton, "the kit's Done, not a plain grey block")
        verify(QuorKitRules.contrastRatio(findChild(done, "buttonText").color, findChild(done, "buttonFill").color) >= 4.5)
        mouseClick(done)
        compare(doneSpy.count, 1)
    }

    function test_failureTextIsOneParagraph() {
        const reader = createTemporaryObject(readerComponent, testCase,
                                             {width: 600, height: 400, markdown: "AI Disclaimer could not be loaded."})
        const view = findChild(reader, "legalMarkdownView")
        tryCompare(view, "blockCount", 1)
        tryVerify(() => findChild(reader, "legalParagraph") !== null)
    }
}
