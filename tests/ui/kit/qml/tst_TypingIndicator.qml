pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Quorspan.Kit
import Quorspan.KitTest

TestCase {
    id: testCase
    name: "TypingIndicator"
    when: windowShown
    visible: true
    width: 100
    height: 40

    Component {
        id: indicatorComponent
        TypingIndicator {}
    }

    Component {
        id: hostComponent
        Item {
            property alias indicator: indicator
            width: 30
            height: 10
            TypingIndicator { id: indicator }
        }
    }

    function cleanup() { KitTest.setReduceMotion(false) }

    function dots(indicator) {
        return [0, 1, 2].map(i => findChild(indicator, "typingDot" + i))
    }

    // The platform ease-in-out, a cubic Bézier through (0.42, 0) and (0.58, 1), and its inverse.
    function bezier(a, b, u) { return 3 * a * u * (1 - u) * (1 - u) + 3 * b * u * u * (1 - u) + u * u * u }
    function ease(p) {
        let lo = 0, hi = 1
        for (let i = 0; i < 40; ++i) {
            const mid = (lo + hi) / 2
            if (bezier(0.42, 0.58, mid) < p) lo = mid; else hi = mid
        }
        return bezier(0, 1, lo)
    }
    function uneased(v) {
        let lo = 0, hi = 1
        for (let i = 0; i < 40; ++i) {
            const mid = (lo + hi) / 2
            if (ease(mid) < v) lo = mid; else hi = mid
        }
        return lo
    }
    function median(values) {
        const sorted = values.slice().sort((a, b) => a - b)
        return sorted[Math.floor(sorted.length / 2)]
    }

    function test_dotsRiseInTurn() {
        const indicator = createTemporaryObject(indicatorComponent, testCase)
        compare(indicator.width, 3 * 6 + 2 * 4)
        compare(indicator.height, 6)
        const d = dots(indicator)
        const lowest = [0, 0, 0]
        const back = [false, false, false]
        const previous = [0, 0, 0]
        // The lag read from the dots themselves: while two dots are both on their first rise,
        // their heights give how far each is into its rise, whatever the test's own timing.
        const lags = [[], [], []]
        const start = Date.now()
        while (Date.now() - start < 1350) {
            wait(5)
            const rises = d.map(dot => dot.rise)
            const phase = []
            for (let i = 0; i < 3; ++i) {
                lowest[i] = Math.min(lowest[i], rises[i])
                if (lowest[i] < -2.7 && rises[i] > -0.5)
                    back[i] = true
                const rising = rises[i] < previous[i] && lowest[i] > -2.99
                const fraction = -rises[i] / 3
                phase.push(rising && fraction > 0.05 && fraction < 0.95 ? 500 * uneased(fraction) : -1)
                previous[i] = rises[i]
            }
            // Neighbours overlap on their way up: 0 with 1, 1 with 2.
            for (let i = 1; i < 3; ++i)
                if (phase[i - 1] >= 0 && phase[i] >= 0)
                    lags[i].push(phase[i - 1] - phase[i])
        }
        for (let i = 0; i < 3; ++i) {
            fuzzyCompare(lowest[i], -3, 0.3)
            verify(back[i], "dot " + i + " came back")
        }
        verify(lags[1].length > 0 && lags[2].length > 0, "dots seen rising together")
        fuzzyCompare(median(lags[1]), 150, 50)
        fuzzyCompare(median(lags[1]) + median(lags[2]), 300, 50)
    }

    // Hidden dots must not move: a running animation makes the whole window redraw at display
    // rate. Hidden by itself or by its row, and shown again, the indicator rises as before.
    function test_hiddenDotsStopAndShownDotsMoveAgain_data() {
        return [{ tag: "itself", hideHost: false }, { tag: "its row", hideHost: true }]
    }

    function test_hiddenDotsStopAndShownDotsMoveAgain(data) {
        const host = createTemporaryObject(hostComponent, testCase)
        const d = dots(host.indicator)
        tryVerify(() => d[0].rise < -0.5, 2000, "moving while shown")
        const hidden = data.hideHost ? host : host.indicator
        hidden.visible = false
        let changes = 0
        let last = d.map(dot => dot.rise)
        for (let n = 0; n < 25; ++n) {
            wait(20)
            const now = d.map(dot => dot.rise)
            for (let i = 0; i < 3; ++i)
                if (now[i] !== last[i]) ++changes
            last = now
        }
        compare(changes, 0, "hidden dots keep still")
        compare(last, [0, 0, 0])
        hidden.visible = true
        tryVerify(() => d[0].rise < -0.5, 2000, "moving once shown again")
    }

    function test_stillUnderReduceMotion() {
        KitTest.setReduceMotion(true)
        const indicator = createTemporaryObject(indicatorComponent, testCase)
        const d = dots(indicator)
        for (let n = 0; n < 30; ++n) {
            wait(20)
            for (let i = 0; i < 3; ++i)
                compare(d[i].rise, 0)
        }
    }
}
