import QtQuick
import QtTest
import Quorspan.Kit
import Quorspan.Onboarding

TestCase {
    id: testCase
    name: "OnboardingFrame"
    when: windowShown
    visible: true
    width: 1000
    height: 700

    Component {
        id: containerComponent
        OnboardingPageContainer {
            id: container
            property real contentHeight: 100
            Rectangle {
                objectName: "pageContent"
                implicitWidth: 300
                implicitHeight: container.contentHeight
                color: "red"
            }
        }
    }
    Component {
        id: backgroundComponent
        OnboardingBackground {}
    }
    Component {
        id: prominentComponent
        OnboardingProminentButton {
            text: "Continue"
        }
    }

    // The accent-filled button's text reads at body contrast on its fill.
    function test_prominentButtonTextReadsOnTheAccent() {
        const button = createTemporaryObject(prominentComponent, testCase)
        const text = findChild(button, "prominentButtonText")
        const fill = findChild(button, "prominentButtonFill")
        const ratio = QuorKitRules.contrastRatio(text.color, fill.color)
        verify(ratio >= 4.5, text.color + " on " + fill.color + ": " + ratio.toFixed(2))
    }
    Component {
        id: footerComponent
        OnboardingFooter {}
    }

    function test_shortContentIsCentredWithoutScrolling() {
        const container = createTemporaryObject(containerComponent, testCase, {width: 800, height: 600})
        const flick = container.flickable
        tryCompare(container.column, "implicitHeight", 100)
        compare(flick.contentHeight, 592)
        verify(!flick.interactive)
        compare(container.column.y, (592 - 100) / 2)
    }

    function test_tallContentScrollsWithItsTopReachable() {
        const container = createTemporaryObject(containerComponent, testCase, {width: 800, height: 600,
                                                                              contentHeight: 2000})
        const flick = container.flickable
        tryCompare(flick, "contentHeight", 2056)
        verify(flick.interactive)
        compare(container.column.y, 28)
        flick.contentY = flick.contentHeight - flick.height
        flick.returnToBounds()
        flick.contentY = 0
        compare(container.column.mapToItem(flick, 0, 0).y, 28) // nothing above the top is cut off
    }

    function test_wideAreaGivesACentredColumn() {
        const container = createTemporaryObject(containerComponent, testCase, {width: 1000, height: 600})
        compare(container.column.width, 680)
        compare(container.column.x, 160)
        const content = findChild(container, "pageContent")
        compare(content.mapToItem(container, 0, 0).x, 160) // leading within the column
    }

    function test_tinyAreaGivesMinimumHeightZero() {
        const container = createTemporaryObject(containerComponent, testCase, {width: 400, height: 5})
        compare(container.minimumFrameHeight, 0)
    }

    function test_reduceTransparency_data() {
        return [{tag: "glass", reduce: false}, {tag: "solid", reduce: true}]
    }
    function test_reduceTransparency(data) {
        const background = createTemporaryObject(backgroundComponent, testCase, {width: 400, height: 300,
                                                                                reduceTransparency: data.reduce})
        compare(findChild(background, "onboardingBackgroundGradient").visible, !data.reduce)
        const footer = createTemporaryObject(footerComponent, testCase, {width: 800, reduceTransparency: data.reduce})
        compare(findChild(footer, "onboardingFooterGlass").visible, !data.reduce)
        compare(findChild(footer, "onboardingFooterSolid").visible, data.reduce)
        verify(findChild(footer, "onboardingFooterDivider").visible)
    }

    function test_footerBackAndPrimary_data() {
        return [
            {tag: "welcome", page: 0, back: false, label: "Continue"},
            {tag: "connect", page: 1, back: true, label: "Continue"},
            {tag: "legal", page: 2, back: true, label: "Start Using Quorspan"},
        ]
    }
    function test_footerBackAndPrimary(data) {
        const footer = createTemporaryObject(footerComponent, testCase, {width: 800, page: data.page})
        compare(findChild(footer, "onboardingBackButton").visible, data.back)
        const primary = findChild(footer, "onboardingPrimaryButton")
        compare(primary.text, data.label)
        compare(primary.width, 248)
    }
}
