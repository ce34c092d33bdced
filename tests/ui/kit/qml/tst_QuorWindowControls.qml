pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtTest
import Quorspan.Kit

TestCase {
    id: testCase
    name: "QuorWindowControls"
    width: 200
    height: 80
    visible: true
    when: windowShown

    Component {
        id: controlsComponent
        QuorWindowControls {}
    }

    function controlsOf(row) {
        return ["window.close", "window.minimize", "window.zoom"].map(name => findChild(row, name))
    }
    function glyphOpacities(row) {
        return controlsOf(row).map(control => findChild(control, "glyph").opacity)
    }

    function test_orderSizesAndLabels() {
        const row = createTemporaryObject(controlsComponent, testCase)
        compare(row.height, 36)
        compare(row.spacing, 7)
        compare(row.Accessible.name, "Window controls")
        const controls = controlsOf(row)
        const labels = ["Close window", "Minimize window", "Enter full screen"]
        for (let i = 0; i < 3; ++i) {
            verify(controls[i] !== null)
            compare(controls[i].width, 13)
            compare(controls[i].height, 13)
            compare(controls[i].Accessible.name, labels[i])
            compare(controls[i].ToolTip.text, labels[i])
            if (i > 0)
                compare(controls[i].x, controls[i - 1].x + 13 + 7)
        }
        verify(Qt.colorEqual(controls[0].background.color, Qt.rgba(1.00, 0.37, 0.34, 1)))
        verify(Qt.colorEqual(controls[1].background.color, Qt.rgba(1.00, 0.74, 0.18, 1)))
        verify(Qt.colorEqual(controls[2].background.color, Qt.rgba(0.16, 0.78, 0.25, 1)))
    }

    function test_oneGlyphAtATimeAndNoneAfterLeaving() {
        const row = createTemporaryObject(controlsComponent, testCase)
        const controls = controlsOf(row)
        compare(glyphOpacities(row), [0, 0, 0])
        for (let i = 0; i < 3; ++i) {
            mouseMove(controls[i], 6.5, 6.5)
            const expected = [0, 0, 0]
            expected[i] = 1
            tryCompare(row, "hoveredControl", ["close", "minimize", "zoom"][i])
            tryVerify(() => glyphOpacities(row).every((value, j) => value === expected[j]), 1000)
        }
        mouseMove(testCase, 190, 70)
        tryCompare(row, "hoveredControl", "")
        tryVerify(() => glyphOpacities(row).every(value => value === 0), 1000)
    }

    function test_onlyTheCircleTakesThePointer() {
        const row = createTemporaryObject(controlsComponent, testCase)
        const close = controlsOf(row)[0]
        mouseMove(close, 0.5, 0.5) // the square's corner, outside the circle
        wait(50)
        compare(row.hoveredControl, "")
        mouseMove(close, 6.5, 6.5)
        tryCompare(row, "hoveredControl", "close")
    }
}
