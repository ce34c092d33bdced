pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtTest
import Quorspan.Kit
import Quorspan.Settings

TestCase {
    id: testCase
    name: "RouterExplanationSheet"
    when: windowShown
    visible: true
    width: 640
    height: 900

    Component {
        id: sheetComponent
        RouterExplanationSheet {
            width: testCase.width
            height: testCase.height
        }
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }

    function spies(sheet) {
        const result = {}
        for (const name of ["done", "changeModel", "avoidModel", "openTrust"])
            result[name] = createTemporaryObject(spyComponent, testCase, {target: sheet, signalName: name})
        return result
    }

    function test_doneEmitsDone() {
        const sheet = createTemporaryObject(sheetComponent, testCase)
        const spy = spies(sheet)
        const done = findChild(sheet, "explanationDoneButton")
        verify(done instanceof QuorDoneButton, "the kit's Done")
        mouseClick(done)
        compare(spy.done.count, 1)
        compare(spy.changeModel.count + spy.avoidModel.count + spy.openTrust.count, 0)
    }

    function test_eachControlEmitsItsOneSignal_data() {
        return [
            {tag: "change model", button: "changeModelButton", signal: "changeModel"},
            {tag: "avoid model", button: "avoidModelButton", signal: "avoidModel"},
            {tag: "trust", button: "openTrustButton", signal: "openTrust"},
        ]
    }
    function test_eachControlEmitsItsOneSignal(data) {
        const sheet = createTemporaryObject(sheetComponent, testCase,
                                            {offersChangeModel: true, offersAvoidModel: true, offersTrust: true})
        const spy = spies(sheet)
        const scroller = findChild(sheet, "explanationScroller")
        scroller.contentY = Math.max(0, scroller.contentHeight - scroller.height)
        const button = findChild(sheet, data.button)
        waitForRendering(button)
        mouseClick(button)
        for (const name of ["done", "changeModel", "avoidModel", "openTrust"])
            compare(spy[name].count, name === data.signal ? 1 : 0, name)
    }

    function test_flagsHideExactlyTheirButton() {
        const flags = ["offersChangeModel", "offersAvoidModel", "offersTrust"]
        const buttons = ["changeModelButton", "avoidModelButton", "openTrustButton"]
        for (let off = 0; off < flags.length; ++off) {
            const properties = {offersChangeModel: true, offersAvoidModel: true, offersTrust: true}
            properties[flags[off]] = false
            const sheet = createTemporaryObject(sheetComponent, testCase, properties)
            for (let i = 0; i < buttons.length; ++i)
                compare(findChild(sheet, buttons[i]).visible, i !== off, flags[off] + " off: " + buttons[i])
        }
        // None offered: no buttons; the section's header and footer stay.
        const bare = createTemporaryObject(sheetComponent, testCase)
        for (const name of buttons)
            verify(!findChild(bare, name).visible, name)
        verify(!findChild(bare, "controlSection").visible)
        verify(findChild(bare, "explanationScroller").contentItem.children.length > 0)
    }

    function test_withoutADecisionTheOptionalSectionsStayHidden() {
        const sheet = createTemporaryObject(sheetComponent, testCase)
        verify(!sheet.model.hasDecision)
        verify(!findChild(sheet, "timelineSection").visible)
        verify(!findChild(sheet, "candidatesSection").visible)
        verify(findChild(sheet, "whySection").visible)
        verify(findChild(sheet, "detailsSection").visible)
    }
}
