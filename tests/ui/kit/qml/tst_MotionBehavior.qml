pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Quorspan.Kit
import Quorspan.KitTest

TestCase {
    name: "MotionBehavior"
    when: windowShown

    Rectangle {
        id: box
        width: 10
        height: 10
        MotionBehavior on x {
            NumberAnimation { duration: 400 }
        }
    }

    function cleanup() { KitTest.setReduceMotion(false) }

    function test_instantUnderReduceMotionThenAnimatesAgain() {
        KitTest.setReduceMotion(true)
        box.x = 100
        compare(box.x, 100)
        KitTest.setReduceMotion(false)
        box.x = 0
        wait(50)
        verify(box.x > 0 && box.x < 100, "animating, at " + box.x)
        tryCompare(box, "x", 0, 2000)
    }
}
