pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtTest
import Quorspan.Kit
import Quorspan.Settings
import Quorspan.SettingsTest

// The learned rule's swipe action: "Remove" reads on its red, light and dark.
TestCase {
    id: testCase
    name: "LearnedRuleLabels"
    when: windowShown
    visible: true
    width: 700
    height: 400

    Component {
        id: pageComponent
        LearnedPreferencesView {
            width: testCase.width
            height: testCase.height
        }
    }

    function cleanup() {
        SettingsTest.setDark(false)
    }

    function test_removeReadsOnItsRed_data() {
        return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
    }
    function test_removeReadsOnItsRed(data) {
        SettingsTest.setDark(data.dark)
        const page = createTemporaryObject(pageComponent, testCase)
        page.model.preferFasterForShortQuestions = true
        const row = findChild(page, "learnedRule-fast-short")
        verify(row)
        waitForRendering(row)
        // Held part way, the action shows.
        const y = row.height / 2
        const x = row.width - 20
        mousePress(row, x, y)
        for (let step = 1; step <= 4; ++step)
            mouseMove(row, x - step * 12, y, 70)
        const remove = findChild(row, "swipeTrailingButton")
        verify(remove)
        compare(remove.text, "Remove")
        const fill = remove.tint
        const ratio = QuorKitRules.contrastRatio(remove.labelColor, fill)
        verify(ratio >= 4.5, remove.labelColor + " on " + fill + ": " + ratio.toFixed(2))
        mouseRelease(row, x - 48, y)
    }
}
