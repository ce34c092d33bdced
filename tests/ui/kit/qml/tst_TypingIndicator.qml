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

    function cleanup() { KitTest.setReduceMotion(false) }

    function dots(indicator) {
        return [0, 1, 2].map(i => findChild(indicator, "typingDot" + i))
    }

    function test_dotsRiseInTurn() {
        const indicator = createTemporaryObject(indicatorComponent, testCase)
        compare(indicator.width, 3 * 6 + 2 * 4)
        compare(indicator.height, 6)
        const d = dots(indicator)
        const lowest = [0, 0, 0]
        const halfway = [-1, -1, -1]  // when each dot first passes -1.5 on the way up
        const back = [false, false, false]
        const start = Date.now()
        while (Date.now() - start < 1350) {
            wait(5)
            const t = Date.now() - start
            for (let i = 0; i < 3; ++i) {
                const rise = d[i].rise
                lowest[i] = Math.min(lowest[i], rise)
                if (halfway[i] < 0 && rise <= -1.5)
                    halfway[i] = t
                if (lowest[i] < -2.7 && rise > -0.5)
                    back[i] = true
            }
        }
        for (let i = 0; i < 3; ++i) {
            fuzzyCompare(lowest[i], -3, 0.3)
            verify(back[i], "dot " + i + " came back")
        }
        fuzzyCompare(halfway[1] - halfway[0], 150, 50)
        fuzzyCompare(halfway[2] - halfway[0], 300, 50)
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
