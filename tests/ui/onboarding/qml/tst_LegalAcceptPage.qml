import QtQuick
import QtTest
import Quorspan.Kit
import Quorspan.Onboarding

TestCase {
    id: testCase
    name: "LegalAcceptPage"
    when: windowShown
    visible: true
    width: 1180
    height: 760

    Component {
        id: flowComponent
        OnboardingFlow {
            anchors.fill: parent
            engine: null
        }
    }
    SignalSpy {
        id: finishedSpy
        signalName: "finished"
    }

    // The visible descendants of `item` named `name`, in tree order.
    function named(item, name) {
        let found = []
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (child.objectName === name && child.visible)
                found.push(child)
            found = found.concat(named(child, name))
        }
        return found
    }

    function flowOnLegalPage() {
        const flow = createTemporaryObject(flowComponent, testCase)
        flow.model.advance()
        flow.model.advance()
        const page = findChild(flow, "legalAcceptPage")
        tryCompare(page.parent, "opacity", 1)
        finishedSpy.clear()
        finishedSpy.target = flow
        return flow
    }

    function test_rowsInOrderWithTwoDividers() {
        const flow = flowOnLegalPage()
        const titles = []
        let lastY = -1
        for (const document of [Legal.LegalDocument.privacy, Legal.LegalDocument.terms, Legal.LegalDocument.aiDisclaimer]) {
            const row = findChild(flow, "legalPolicyRow-" + document)
            const y = row.mapToItem(flow, 0, 0).y
            verify(y > lastY)
            lastY = y
            verify(row.height >= 44)
            titles.push(row.Accessible.name)
            compare(row.Accessible.description, "Opens the policy")
        }
        compare(titles, ["Privacy Policy", "Terms of Use", "AI Disclaimer"])
        compare(named(findChild(flow, "legalPolicyCard"), "legalPolicyDivider").length, 2)
    }

    function test_everyPartOfARowOpensItsDocument_data() {
        const rows = []
        for (const document of [Legal.LegalDocument.privacy, Legal.LegalDocument.terms, Legal.LegalDocument.aiDisclaimer])
            for (const spot of [{name: "icon", x: 27}, {name: "title", x: 70}, {name: "gap", x: 0.6},
                                {name: "chevron", x: -22}])
                rows.push({tag: document + " " + spot.name, document: document, x: spot.x})
        return rows
    }
    function test_everyPartOfARowOpensItsDocument(data) {
        const flow = flowOnLegalPage()
        const box = findChild(flow, "legalAcceptCheckbox")
        mouseClick(box)
        verify(flow.model.acceptedLegal)
        const row = findChild(flow, "legalPolicyRow-" + data.document)
        const x = data.x < 0 ? row.width + data.x : (data.x < 1 ? row.width * data.x : data.x)
        mouseClick(row, x, row.height / 2)
        compare(flow.model.legalPreview, data.document)
        const sheet = findChild(flow, "onboardingLegalSheet")
        tryVerify(() => sheet.visible)
        flow.model.clearLegalPreview()
        tryVerify(() => !sheet.visible)
        verify(flow.model.acceptedLegal)
        verify(box.checked)
        compare(flow.model.page, 2)
    }

    function test_returnFinishesOnlyOnceTicked() {
        const flow = flowOnLegalPage()
        const primary = findChild(flow, "onboardingPrimaryButton")
        verify(!primary.enabled)
        keyClick(Qt.Key_Return)
        compare(finishedSpy.count, 0)
        compare(flow.model.page, 2)
        mouseClick(findChild(flow, "legalAcceptCheckbox"))
        verify(primary.enabled)
        keyClick(Qt.Key_Return)
        compare(finishedSpy.count, 1)
    }

    function test_theTickSurvivesGoingBack() {
        const flow = flowOnLegalPage()
        const box = findChild(flow, "legalAcceptCheckbox")
        mouseClick(box)
        mouseClick(findChild(flow, "onboardingBackButton"))
        compare(flow.model.page, 1)
        mouseClick(findChild(flow, "onboardingBackButton"))
        compare(flow.model.page, 0)
        flow.model.advance()
        flow.model.advance()
        verify(box.checked)
        verify(findChild(flow, "onboardingPrimaryButton").enabled)
    }
}
