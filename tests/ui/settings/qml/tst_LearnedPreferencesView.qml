pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtTest
import Quorspan.Kit
import Quorspan.Settings

TestCase {
    id: testCase
    name: "LearnedPreferencesView"
    when: windowShown
    visible: true
    width: 700
    height: 900

    Component {
        id: pageComponent
        LearnedPreferencesView {
            width: testCase.width
            height: testCase.height
        }
    }

    // A page whose stores hold the continuity and fast-short rules.
    function makePage() {
        const page = createTemporaryObject(pageComponent, testCase)
        page.model.keepContinuityDuringFollowUps = true
        page.model.preferFasterForShortQuestions = true
        return page
    }

    function ruleRow(page, id) {
        return findChild(page, "learnedRule-" + id)
    }

    function test_fullSwipeRemovesTheRule() {
        const page = makePage()
        const row = ruleRow(page, "fast-short")
        verify(row)
        waitForRendering(row)
        mouseDrag(row, row.width - 4, row.height / 2, -(row.width - 8), 0)
        tryVerify(() => ruleRow(page, "fast-short") === null)
        verify(!page.model.preferFasterForShortQuestions)
        verify(ruleRow(page, "continuity") !== null)
    }

    function test_contextMenuRemovesTheRule() {
        const page = makePage()
        const row = ruleRow(page, "continuity")
        verify(row)
        waitForRendering(row)
        mouseClick(row, row.width / 2, row.height / 2, Qt.RightButton)
        const menu = findChild(page, "learnedRuleMenu")
        tryVerify(() => menu.opened)
        const item = menu.itemAt(0)
        compare(item.text, "Remove rule")
        mouseClick(item)
        tryVerify(() => ruleRow(page, "continuity") === null)
        verify(!page.model.keepContinuityDuringFollowUps)
        verify(ruleRow(page, "fast-short") !== null)
    }

    function test_dialogsShowTheirTitlesAndNoMessage_data() {
        return [
            {tag: "preferences", button: "resetPreferences", dialog: "resetPreferencesDialog",
             title: "Reset all learned preferences?", confirm: "Reset all"},
            {tag: "insights", button: "resetInsights", dialog: "resetInsightsDialog",
             title: "Reset on-device insights?", confirm: "Reset insights"},
        ]
    }
    function test_dialogsShowTheirTitlesAndNoMessage(data) {
        const page = makePage()
        const scroller = findChild(page, "learnedPreferencesScroller")
        scroller.contentY = scroller.contentHeight - scroller.height
        const button = findChild(page, data.button)
        waitForRendering(button)
        mouseClick(button)
        const dialog = findChild(page, data.dialog)
        tryVerify(() => dialog.opened)
        compare(dialog.title, data.title)
        verify(!dialog.contentItem || dialog.contentChildren.length === 0)
        compare(findChild(dialog.footer, "confirmButton").text, data.confirm)

        // Cancel closes it and changes nothing.
        mouseClick(findChild(dialog.footer, "cancelButton"))
        tryVerify(() => !dialog.visible)
        verify(!page.model.confirmReset && !page.model.confirmResetInsights)
        verify(ruleRow(page, "fast-short") !== null)

        // It opens again after being dismissed.
        mouseClick(button)
        tryVerify(() => dialog.opened)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !dialog.visible)
        verify(!page.model.confirmReset && !page.model.confirmResetInsights)
    }
}
