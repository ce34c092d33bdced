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

    // A swipe let go early, at a person's pace: the row goes back to rest with nothing of the red
    // action left showing, drawn over its card as before, and the rule is kept.
    function test_aShortSwipeReturnsTheRowToRest() {
        const page = makePage()
        const row = ruleRow(page, "fast-short")
        verify(row)
        waitForRendering(row)
        const y = row.height / 2
        const x = row.width - 20
        mousePress(row, x, y)
        for (let step = 1; step <= 4; ++step)
            mouseMove(row, x - step * 12, y, 70)
        verify(row.swipe.position < 0, "the swipe uncovered the action")
        const action = row.swipe.rightItem
        verify(action && action.visible && action.opacity > 0, "the action shows while swiping")
        mouseRelease(row, x - 48, y, Qt.LeftButton, Qt.NoModifier, 70)
        tryCompare(row.swipe, "position", 0)
        verify(ruleRow(page, "fast-short") !== null, "the rule is kept")
        verify(!action.visible || action.opacity === 0, "nothing of the action shows at rest")
        compare(row.background.color.a, 1, "the row covers what lies behind it")
        compare(row.background.x, 0)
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
        // The removed row's neighbour takes the keys.
        tryVerify(() => ruleRow(page, "fast-short").activeFocus, 2000, "the next rule has the keys")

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
