pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Quorspan.Kit
import Quorspan.Models

TestCase {
    id: testCase
    name: "PickerRows"
    when: windowShown
    visible: true
    width: 600
    height: 400

    Component {
        id: smartRow
        SmartRoutingRow { width: 400 }
    }
    Component {
        id: modelRow
        CompactModelRow { width: 400 }
    }
    Component {
        id: header
        ProviderSectionHeader { width: 500 }
    }
    Component {
        id: recentRow
        PickerRecentRow {
            width: 400
            picker: ChatModelPickerSheetModel {}
            providerID: "openai"
            modelID: "gpt-4o"
        }
    }

    function test_smartRoutingCaption() {
        const absent = createTemporaryObject(smartRow, testCase)
        compare(findChild(absent, "smartRoutingCaption").text, "Best connected model per request")
        const empty = createTemporaryObject(smartRow, testCase, {readinessLabel: ""})
        compare(findChild(empty, "smartRoutingCaption").text, "")
        const ready = createTemporaryObject(smartRow, testCase, {readinessLabel: "2 providers available"})
        compare(findChild(ready, "smartRoutingCaption").text, "2 providers available")
    }

    function test_modelRowBadgesAndSpokenText() {
        const bare = createTemporaryObject(modelRow, testCase, {title: "GPT-4o", description: "General-purpose model"})
        verify(!findChild(bare, "rowBadges").visible)
        compare(bare.Accessible.name, "GPT-4o. General-purpose model.")

        const four = createTemporaryObject(modelRow, testCase, {
            title: "M", description: "D", badges: ["fast", "reasoning", "coding", "vision"], selected: true, subdued: true
        })
        const badges = findChild(four, "rowBadges")
        verify(badges.visible)
        compare(badges.badges.length, 3)
        compare(four.opacity, 0.75)
        compare(four.Accessible.name, "M. D. Fast, Reasoning, Coding, and Vision. Selected.")
        verify(findChild(four, "rowCheckmark").visible)
    }

    function test_headerStatusAndAction() {
        const h = createTemporaryObject(header, testCase, {
            providerID: "openai", title: "OpenAI", subtitle: "GPT models", status: "setupRequired"
        })
        const action = findChild(h, "sectionAction")
        verify(action.visible)
        compare(action.text, "Add Key")
        verify(action.enabled)
        verify(!findChild(h, "sectionToggle").enabled)
        compare(findChild(h, "sectionToggle").Accessible.description, "Opens provider setup")
        const spy = createTemporaryObject(spyComponent, testCase, {target: h, signalName: "actionRequested"})
        mouseClick(action)
        compare(spy.count, 1)
    }

    // The recent row's compact logo draws at the medium size: a 40-point square, a 30-point mark.
    function test_recentRowLogoDrawsMedium() {
        const row = createTemporaryObject(recentRow, testCase)
        const logo = findChild(row, "recentLogo")
        compare(logo.width, 40)
        compare(logo.layout.markDimension, 30)
        verify(logo.accessibilityHidden)
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }
}
