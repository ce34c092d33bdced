import QtQuick
import QtTest
import Quorspan.Shell
import Quorspan.ShellTest

// The splash gate on a clock the test moves: what exists when, and how the splash finishes.
Item {
    id: root
    width: 900
    height: 700

    property int created: 0

    Component {
        id: gateComponent
        QuorspanAgentsSplashGate {
            anchors.fill: parent
            content: Component {
                Rectangle {
                    objectName: "testContent"
                    color: "steelblue"
                    Component.onCompleted: root.created += 1
                }
            }
        }
    }

    SignalSpy { id: finishedSpy; signalName: "finished" }

    TestCase {
        name: "QuorspanAgentsSplashGate"
        when: windowShown

        function splashOf(gate) { return findChild(gate, "quorspanSplash") }
        // Moves the clock and lets the splash run what is due.
        function advance(gate, ms) {
            ShellTest.advanceClock(ms)
            const splash = splashOf(gate)
            if (splash)
                splash.controller.poll()
        }
        function startGate() {
            root.created = 0
            const gate = createTemporaryObject(gateComponent, root)
            verify(gate)
            finishedSpy.clear()
            finishedSpy.target = splashOf(gate).controller
            // The timeline starts with the first frame.
            tryVerify(() => splashOf(gate).started)
            return gate
        }

        function init() { ShellTest.useManualClock(true) }
        function cleanup() {
            ShellTest.setReduceMotion(false)
            ShellTest.setStoredReduceMotion(false)
            ShellTest.useManualClock(false)
        }

        function test_contentAppearsWhenTheTimelineEnds() {
            const gate = startGate()
            const controller = splashOf(gate).controller
            verify(gate.isShowingSplash)
            compare(controller.haloTrim, 0)
            advance(gate, 80)
            compare(controller.haloTrim, 1)
            compare(controller.iconOpacity, 0)
            advance(gate, 90)
            compare(controller.iconOpacity, 1)
            compare(controller.floating, false)
            advance(gate, 1060 - 170)
            compare(controller.floating, true)
            advance(gate, 1759 - 1060)
            compare(root.created, 0)
            verify(!controller.didFinish)
            advance(gate, 1)
            compare(root.created, 1)
            compare(finishedSpy.count, 1)
            // The splash stays above the content for the cross-fade, then goes.
            const splashLoader = findChild(gate, "splashGateSplash")
            verify(splashLoader.z > findChild(gate, "splashGateContent").z)
            verify(splashOf(gate) !== null)
            compare(gate.crossFadeMs, 320)
            tryVerify(() => splashOf(gate) === null, 2000)
            tryCompare(findChild(gate, "splashGateContent"), "opacity", 1)
            compare(findChild(gate, "splashGateContent").scale, 1)
        }

        // The icon and the words are built after the first frame: they must still arrive, centred,
        // following the splash's state, before the halo's first step.
        function test_theIconAndTheWordsJoinAfterTheFirstFrame() {
            const gate = startGate()
            const splash = splashOf(gate)
            tryVerify(() => findChild(splash, "splashColumn") !== null, 2000)
            const column = findChild(splash, "splashColumn")
            fuzzyCompare(column.x + column.width / 2, splash.width / 2, 0.5)
            fuzzyCompare(column.y + column.height / 2, splash.height / 2, 0.5)
            const icon = findChild(column, "splashIcon")
            const track = findChild(column, "splashConnectorTrack")
            verify(icon && track)
            compare(icon.opacity, 0)
            verify(track.visible)
            compare(splash.controller.iconOpacity, 0)
            advance(gate, 170)
            tryCompare(icon, "opacity", 1, 2000)
        }

        // From the desktop's setting and from our stored preference alike: the frame drawn is the
        // final one from the start, with nothing easing toward it.
        function test_reduceMotionShowsTheFinalFrameAndFinishesEarly_data() {
            return [{tag: "desktop setting", stored: false}, {tag: "stored preference", stored: true}]
        }
        function test_reduceMotionShowsTheFinalFrameAndFinishesEarly(data) {
            if (data.stored)
                ShellTest.setStoredReduceMotion(true)
            else
                ShellTest.setReduceMotion(true)
            const gate = startGate()
            const splash = splashOf(gate)
            const controller = splash.controller
            verify(!controller.animated)
            for (const field of ["haloTrim", "iconOpacity", "iconScale", "sparkleOpacity", "quorOpacity",
                                 "spanOpacity", "agentsOpacity", "typingProgress", "connectorProgress"]) {
                compare(controller[field], 1, field)
                compare(splash[field], 1, "drawn " + field)
            }
            compare(controller.shineX, 1.6)
            compare(splash.shineX, 1.6)
            compare(controller.iconBlur, 0)
            for (const field of ["haloRotation", "iconBlur", "iconYOffset", "quorOffset", "spanOffset", "agentsOffset"])
                compare(splash[field], 0, "drawn " + field)
            advance(gate, 849)
            compare(root.created, 0)
            compare(controller.floating, false)
            compare(splash.floatPhase, 0)
            advance(gate, 1)
            compare(root.created, 1)
        }

        function test_reduceMotionIsReadOnceAtTheStart() {
            const gate = startGate()
            const controller = splashOf(gate).controller
            advance(gate, 500)
            ShellTest.setReduceMotion(true)
            advance(gate, 400)
            compare(root.created, 0)
            verify(controller.animated)
            advance(gate, 160)
            compare(controller.floating, true)
            advance(gate, 1760 - 1060)
            compare(root.created, 1)
        }

        function test_aClickFinishesOnceAndNothingElse() {
            const gate = startGate()
            const controller = splashOf(gate).controller
            advance(gate, 300)
            const iconOpacity = controller.iconOpacity
            mouseClick(gate, 40, gate.height - 40)
            compare(finishedSpy.count, 1)
            compare(root.created, 1)
            compare(controller.iconOpacity, iconOpacity)
            compare(controller.floating, false)
            // A second click during the cross-fade and the timeline's end change nothing.
            mouseClick(gate, 40, gate.height - 40)
            advance(gate, 1460)
            compare(finishedSpy.count, 1)
            compare(root.created, 1)
        }
    }
}
