pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Quorspan.Kit
import Quorspan.Onboarding
import Quorspan.Settings
import Quorspan.SettingsTest

// Figures that change in place keep their width on a desktop whose face sets its default figures
// at different widths: "1,111" is as wide as "8,888", so a changing amount does not jiggle.
TestCase {
    id: testCase
    name: "ChangingFigures"
    when: windowShown
    visible: true
    width: 600
    height: 300

    Component {
        id: providerRow
        UsageProviderRow {
            width: 400
            providerID: "openai"
            name: "OpenAI"
            host: "api.openai.com"
            promptText: "In 1,111"
            completionText: "Out 1,111"
            estimateText: "Est. $1.11"
            accessibleLabel: "OpenAI"
        }
    }
    Component {
        id: insightRow
        InsightRow { width: 400; label: "Decisions"; value: "111" }
    }
    Component {
        id: onboardingHeader
        OnboardingHeader { width: 600; stepText: "Step 1 of 3" }
    }

    TextMetrics { id: metrics }

    function advance(font, text) {
        metrics.font = font
        metrics.text = text
        return metrics.advanceWidth
    }

    function init() {
        SettingsTest.setProportionalFigures(true)
        tryVerify(() => QuorTheme.body.family === SettingsTest.proportionalFiguresFamily())
    }
    function cleanup() {
        SettingsTest.setProportionalFigures(false)
        tryVerify(() => QuorTheme.body.family !== SettingsTest.proportionalFiguresFamily())
    }

    function test_theFixtureFaceHasProportionalFigures() {
        verify(advance(QuorTheme.body, "1111") < advance(QuorTheme.body, "8888"))
    }

    function test_figuresKeepTheirWidth_data() {
        return [
            { tag: "usage: prompt tokens", component: providerRow, text: "promptTokens", narrow: "In 1,111", wide: "In 8,000" },
            { tag: "usage: completion tokens", component: providerRow, text: "completionTokens", narrow: "Out 1,111", wide: "Out 8,000" },
            { tag: "usage: estimate", component: providerRow, text: "providerEstimate", narrow: "Est. $1.11", wide: "Est. $8.00" },
            { tag: "insight", component: insightRow, text: "insightValue", narrow: "111", wide: "800" },
            { tag: "step counter", component: onboardingHeader, text: "onboardingStepText", narrow: "Step 1 of 1", wide: "Step 8 of 8" },
        ]
    }
    function test_figuresKeepTheirWidth(data) {
        const view = createTemporaryObject(data.component, testCase)
        verify(view)
        const text = findChild(view, data.text)
        verify(text, data.text)
        fuzzyCompare(advance(text.font, data.narrow), advance(text.font, data.wide), 0.01)
    }
}
