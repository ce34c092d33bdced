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
        compare(box.x, 100) // the animation starts from where the box is
        tryVerify(() => box.x > 0 && box.x < 100, 2000, "moving")
        tryCompare(box, "x", 0, 5000)
    }
}
