pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Quorspan.Composer

// The border on screen across its forms: each change of form shows at once (the ring's nodes are
// rebuilt while the scene graph holds them) and the sweep runs only where it should.
TestCase {
    id: testCase
    name: "AnimatedComposerBorder"
    when: windowShown
    visible: true
    width: 320
    height: 120

    Component {
        id: surfaceComponent
        ComposerSurface {
            x: 20
            y: 20
            width: 280
            height: 64
        }
    }

    function test_formsChangeOnScreen_data() {
        return [
            { tag: "idle to streaming", activity: ComposerActivity.Streaming, unavailable: false, still: false, sweeping: true },
            { tag: "idle to focused", activity: ComposerActivity.Focused, unavailable: false, still: false, sweeping: true },
            { tag: "idle to disabled", activity: ComposerActivity.Idle, unavailable: true, still: false, sweeping: false },
            { tag: "idle to still streaming", activity: ComposerActivity.Streaming, unavailable: false, still: true, sweeping: false },
        ]
    }

    function test_formsChangeOnScreen(data) {
        const surface = createTemporaryObject(surfaceComponent, testCase)
        verify(surface)
        waitForRendering(surface)
        const edge = Qt.point(surface.width / 2, 0)
        const before = grabImage(surface).pixel(edge.x, edge.y)

        surface.border.reduceMotion = data.still
        surface.activity = data.activity
        surface.isUnavailable = data.unavailable
        tryCompare(surface.border.sweep, "sweeping", data.sweeping)
        // A few frames: the ring's bands change with the glow's reach while they are shown.
        wait(150)
        waitForRendering(surface)
        const after = grabImage(surface).pixel(edge.x, edge.y)
        verify(!Qt.colorEqual(before, after), "the top edge shows the new form")
    }
}
