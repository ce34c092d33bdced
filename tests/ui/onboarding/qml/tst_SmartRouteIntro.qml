import QtQuick
import QtTest
import Quorspan.Kit
import Quorspan.Onboarding

TestCase {
    id: testCase
    name: "SmartRouteIntro"
    when: windowShown
    visible: true
    width: 1000
    height: 700

    // Shown as the gate shows it: finishing takes it away.
    Loader {
        id: host
        anchors.fill: parent
        active: false
        sourceComponent: SmartRouteIntroView {
            onFinished: host.active = false
        }
    }
    SignalSpy {
        id: finishedSpy
        signalName: "finished"
    }

    Component {
        id: cardComponent
        SmartRouteIntroCard {
            property SmartRouteIntroModel cardModel: SmartRouteIntroModel {}
            intro: cardModel
            progress: 0
            animated: false
            width: 360
        }
    }

    function cleanup() {
        host.active = false
        finishedSpy.clear()
    }

    function showIntro() {
        verify(!QuorTheme.dark, "the test theme is light")
        host.active = true
        tryVerify(() => host.status === Loader.Ready)
        finishedSpy.target = host.item
        return host.item
    }

    function test_skipFinishesAndTheThemeComesBack() {
        const view = showIntro()
        compare(QuorTheme.dark, true)
        compare(findChild(view, "smartRouteIntroHeadline").text, "You ask.\nQuorspan picks the route.")
        compare(view.Accessible.name, "Vidod Urara introduction")
        const skip = findChild(view, "smartRouteIntroSkip")
        compare(skip.text, "Skip")
        mouseClick(skip)
        compare(finishedSpy.count, 1)
        tryCompare(QuorTheme, "dark", false)
    }

    function test_theStillPathShowsEverythingAndContinueFinishes() {
        const view = showIntro()
        view.stillPath = true
        view.model.start(true)
        const card = findChild(view, "smartRouteIntroCard")
        verify(card.visible)
        compare(card.opacity, 1)
        compare(findChild(view, "smartRouteIntroBadge").visible, true)
        compare(findChild(view, "smartRouteIntroHeadline").Accessible.name.length > 0, true)
        const fill = findChild(view, "smartRouteIntroFill")
        const bar = findChild(view, "smartRouteIntroBar")
        compare(fill.width, bar.width)

        // The second logo is the highlighted one.
        const logos = findChild(view, "smartRouteIntroLogos")
        const slots = []
        for (let i = 0; i < logos.children.length; ++i)
            if (logos.children[i].objectName === "smartRouteIntroLogo")
                slots.push(logos.children[i])
        compare(slots.length, 4)
        compare(slots[1].children[0].providerID, "anthropic")
        compare(slots[1].children[0].logoState, "selected")
        compare(slots[0].children[0].logoState, "normal")

        const button = findChild(view, "smartRouteIntroContinue")
        tryVerify(() => button.visible && button.reveal === 1)
        compare(button.Accessible.description, "Continues into chat with Vidod Urara on")
        waitForRendering(view) // the column places the button it just showed
        mouseClick(button)
        compare(finishedSpy.count, 1)
        tryCompare(QuorTheme, "dark", false)
    }

    function test_theFillIsTenWideAtProgressZero() {
        const card = createTemporaryObject(cardComponent, testCase)
        const fill = findChild(card, "smartRouteIntroFill")
        const bar = findChild(card, "smartRouteIntroBar")
        tryVerify(() => bar.width > 100)
        compare(fill.width, 10)
        card.progress = 0.5
        compare(fill.width, bar.width / 2)
    }
}
