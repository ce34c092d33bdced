pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Quorspan.Kit
import Quorspan.KitTest

TestCase {
    id: testCase
    name: "QuorspanBrandMark"
    when: windowShown
    visible: true
    width: 200
    height: 200

    Component {
        id: markComponent
        QuorspanBrandMark {}
    }

    function cleanup() {
        KitTest.setReduceMotion(false)
        KitTest.useManualClock(false)
    }

    function make(properties) {
        return createTemporaryObject(markComponent, testCase, properties)
    }

    function test_sizes_data() {
        return [
            { tag: "compact", size: QuorspanBrandMark.Compact, mark: 24, backing: 27.84, halo: 30.72 },
            { tag: "hero", size: QuorspanBrandMark.Hero, mark: 70, backing: 81.2, halo: 89.6 },
            { tag: "standard", size: QuorspanBrandMark.Standard, mark: 56, backing: 64.96, halo: 71.68 },
            { tag: "large", size: QuorspanBrandMark.Large, mark: 80, backing: 92.8, halo: 102.4 },
        ]
    }

    function test_sizes(data) {
        for (const showsBacking of [true, false]) {
            const mark = make({ size: data.size, showsBacking: showsBacking })
            const backing = findChild(mark, "backing")
            compare(findChild(mark, "mark").width, data.mark)
            compare(backing.visible, showsBacking)
            fuzzyCompare(mark.backingSide, showsBacking ? data.backing : data.mark, 1e-9)
            fuzzyCompare(backing.width, showsBacking ? data.backing : data.mark, 1e-9)
            compare(backing.radius, 15)
            fuzzyCompare(findChild(mark, "halo").diameter, data.halo, 1e-9)
        }
    }

    function test_withoutIdleThereIsNoHaloNorBreathButHoverZooms() {
        const mark = make({ animatesIdle: false })
        verify(!findChild(mark, "halo").visible)
        verify(!mark.breathing)
        wait(200)
        compare(mark.idleScale, 1)
        compare(mark.idleRotation, 0)
        mouseMove(mark, mark.width / 2, mark.height / 2)
        tryCompare(mark, "hovered", true)
        tryCompare(mark, "hoverScale", 1.018, 3000)
        mouseMove(testCase, 190, 190)
        tryCompare(mark, "hoverScale", 1, 3000)
    }

    function test_hoverZoomsUnderReduceMotionToo() {
        KitTest.setReduceMotion(true)
        const mark = make({})
        mouseMove(mark, mark.width / 2, mark.height / 2)
        verify(mark.hovered)
        verify(mark.hoverScale < 1.018, "animated, not set at once")
        tryCompare(mark, "hoverScale", 1.018, 3000)
    }

    function test_reduceMotionAtFirstShowKeepsTheMarkStill() {
        KitTest.setReduceMotion(true)
        const mark = make({ animatesIdle: true })
        verify(findChild(mark, "halo").visible)
        verify(!mark.breathing)
        wait(300)
        compare(mark.haloOpacity, 0.46)
        compare(mark.idleScale, 1)
        compare(mark.idleRotation, 0)
    }

    function test_reduceMotionMidBreathRestsAtOnceForGood() {
        const mark = make({ animatesIdle: true })
        verify(mark.breathing)
        tryVerify(() => mark.haloOpacity > 0.47, 5000)
        verify(mark.idleScale > 1)
        verify(mark.idleRotation > 0)
        KitTest.setReduceMotion(true)
        verify(!mark.breathing)
        compare(mark.haloOpacity, 0.46)
        compare(mark.idleScale, 1)
        compare(mark.idleRotation, 0)
        KitTest.setReduceMotion(false)
        wait(300)
        verify(!mark.breathing)
        compare(mark.haloOpacity, 0.46)
    }

    // Hidden, the mark holds its breath (no redraws for nothing) and, shown again, breathes on
    // from where it was rather than from rest.
    function test_hiddenMarkHoldsItsBreathAndResumes() {
        const mark = make({ animatesIdle: true })
        tryVerify(() => mark.haloOpacity > 0.47, 5000)
        mark.visible = false
        verify(mark.breathPaused)
        const held = mark.haloOpacity
        wait(400)
        compare(mark.haloOpacity, held)
        mark.visible = true
        verify(!mark.breathPaused)
        tryVerify(() => mark.haloOpacity > held, 3000, "breathes on from " + held)
        verify(mark.breathing)
    }

    // The mark breathes for a bout when it appears, then rests still with no clock running until
    // a key or click in its window, or the pointer over it, stirs it again.
    function test_breathRestsAfterABoutUntilStirred() {
        KitTest.useManualClock(true)
        mouseMove(testCase, 190, 190)
        const mark = make({ animatesIdle: true })
        verify(mark.breathing)
        verify(mark.idleBreath.ticking)
        const breath = 12400
        const rest = () => {
            KitTest.advanceClock(breath)
            mark.idleBreath.step()
            verify(!mark.breathing)
            verify(!mark.idleBreath.ticking, "no clock at rest")
            compare(mark.haloOpacity, 0.46)
            compare(mark.idleScale, 1)
            compare(mark.idleRotation, 0)
        }
        rest()
        keyClick(Qt.Key_A)
        verify(mark.breathing, "a key stirs it")
        verify(mark.idleBreath.ticking)
        rest()
        mouseMove(mark, mark.width / 2, mark.height / 2)
        tryCompare(mark, "hovered", true)
        verify(mark.breathing, "the pointer over it stirs it")
        rest()
        KitTest.setReduceMotion(true)
        mouseMove(testCase, 190, 190)
        keyClick(Qt.Key_A)
        verify(!mark.breathing, "Reduce Motion keeps it still")
    }

    function test_hiddenFromAccessibility() {
        const mark = make({})
        compare(mark.Accessible.ignored, true)
    }
}
