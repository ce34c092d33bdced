pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Quorspan.Kit

// A swipe row drawn transparent, as the history's rows are at rest: whatever the swipe, once let
// go the row is either back at rest with nothing of its actions over it, or open with buttons
// that work.
TestCase {
    id: testCase
    name: "QuorSwipeRow"
    width: 400
    height: 200
    visible: true
    when: windowShown

    SignalSpy { id: openSpy; signalName: "activated" }
    SignalSpy { id: leadingSpy; signalName: "leadingActionTriggered" }
    SignalSpy { id: trailingSpy; signalName: "trailingActionTriggered" }
    // What the row under test ran, in order of kind: opened, leading actions, the trailing one.
    function ran() {
        const out = []
        for (let i = 0; i < openSpy.count; ++i)
            out.push("open")
        for (let i = 0; i < leadingSpy.count; ++i)
            out.push(leadingSpy.signalArguments[i][0])
        for (let i = 0; i < trailingSpy.count; ++i)
            out.push("Delete")
        return out
    }
    function watch(row) {
        for (const spy of [openSpy, leadingSpy, trailingSpy]) {
            spy.clear()
            spy.target = row
        }
    }

    Component {
        id: rowComponent
        QuorSwipeRow {
            width: 320
            height: 56
            leadingActions: [{text: "Pin", iconName: "pin", tint: "orange"}, {text: "Archive", iconName: "archivebox", tint: "indigo"}]
            trailingActionText: "Delete"
            trailingActionIcon: "trash"
            trailingActionTint: "#ff0000"
            background: Item {}
            contentItem: Text { text: "A conversation" }
        }
    }

    // A horizontal drag from the row's middle by `dx` in four steps, `stepMs` apart.
    function drag(row, dx, stepMs) {
        const y = row.height / 2
        const x = dx < 0 ? row.width - 20 : 20
        mousePress(row, x, y)
        for (let step = 1; step <= 4; ++step)
            mouseMove(row, x + dx * step / 4, y, stepMs)
        mouseRelease(row, x + dx, y, Qt.LeftButton, Qt.NoModifier, stepMs)
    }
    function redPixels(row) {
        const image = grabImage(row)
        let count = 0
        for (let x = 0; x < row.width; x += 4) {
            const c = image.pixel(x, row.height / 2)
            if (c.r > 0.9 && c.g < 0.2 && c.b < 0.2)
                ++count
        }
        return count
    }

    function test_aSwipeLetGoSettlesClosedOrOpenWithWorkingButtons_data() {
        return [
            {tag: "short drag to the trailing side", dx: -110, stepMs: 150, open: 0, ran: []},
            {tag: "short drag to the leading side", dx: 50, stepMs: 70, open: 0, ran: []},
            {tag: "drag past half the leading buttons", dx: 110, stepMs: 70, open: 1, ran: []},
        ]
    }
    function test_aSwipeLetGoSettlesClosedOrOpenWithWorkingButtons(data) {
        const row = createTemporaryObject(rowComponent, testCase)
        watch(row)
        waitForRendering(row)
        drag(row, data.dx, data.stepMs)
        tryCompare(row.swipe, "position", data.open)
        compare(ran(), data.ran)
        if (data.open === 0) {
            // Nothing of the actions is left over the row, and a click on it opens it.
            waitForRendering(row)
            compare(redPixels(row), 0, "the trailing action is hidden at rest")
            const leading = findChild(row, "swipeLeadingUncovered")
            verify(leading === null || !leading.visible, "the leading buttons are hidden at rest")
            mouseClick(row, row.width - 30, row.height / 2)
            compare(ran(), ["open"])
        } else if (data.open === 1) {
            // The buttons held out take clicks; the row then closes.
            const buttons = findChild(row, "swipeLeadingUncovered")
            verify(buttons.visible)
            // Drawn open first: a click at once would make a double click with the release.
            waitForRendering(row)
            mouseClick(row, 38, row.height / 2)
            tryCompare(leadingSpy, "count", 1)
            compare(ran(), ["Pin"])
            tryCompare(row.swipe, "position", 0)
        }
    }
}
