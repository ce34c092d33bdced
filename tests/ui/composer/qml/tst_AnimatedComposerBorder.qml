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

    // Where the sweep's gradient lies over the middle of the top edge.
    readonly property real heldAngle: 0

    // The border alone over a plain card, fed the look the composer's surface gives it: the card's
    // own layers change with the form too and would hide a border that kept its old form.
    Component {
        id: surfaceComponent
        Rectangle {
            id: card
            property int activity: ComposerActivity.Idle
            property bool isUnavailable: false
            property bool focused: false
            property bool hovered: false
            readonly property alias border: ring
            x: 20
            y: 20
            width: 280
            height: 64
            radius: 22
            color: "white"
            AnimatedComposerBorder {
                id: ring
                anchors.fill: parent
                look: ComposerStyle.surfaceLook(card.activity, card.isUnavailable, card.focused, card.hovered, false,
                                                false, "white")
            }
        }
    }

    function test_formsChangeOnScreen_data() {
        return [
            { tag: "idle to streaming", activity: ComposerActivity.Streaming, sweeping: true },
            { tag: "idle to a tool", activity: ComposerActivity.Tool, sweeping: true },
            { tag: "idle to recording", activity: ComposerActivity.Recording, sweeping: true },
            // At rest the border is still: focus or the pointer change its colours, not its motion.
            { tag: "idle to focused", activity: ComposerActivity.Focused, sweeping: false },
            { tag: "idle to the editor focused", activity: ComposerActivity.Idle, focused: true, sweeping: false },
            { tag: "idle to hovered", activity: ComposerActivity.Idle, hovered: true, sweeping: false },
            { tag: "idle to disabled", activity: ComposerActivity.Idle, unavailable: true, sweeping: false },
            { tag: "idle to still streaming", activity: ComposerActivity.Streaming, still: true, sweeping: false },
        ]
    }

    function test_formsChangeOnScreen(data) {
        const surface = createTemporaryObject(surfaceComponent, testCase)
        verify(surface)
        verify(!surface.border.sweep.sweeping, "an idle border runs no clock")
        // The border held at one angle: a sweeping border would otherwise change the pixel by
        // turning alone, and a new form that never reached the screen would go unnoticed.
        surface.border.angle = testCase.heldAngle
        waitForRendering(surface)
        const edge = Qt.point(surface.width / 2, 0)
        const before = grabImage(surface).pixel(edge.x, edge.y)

        surface.border.reduceMotion = data.still === true
        surface.activity = data.activity
        surface.isUnavailable = data.unavailable === true
        surface.focused = data.focused === true
        surface.hovered = data.hovered === true
        tryCompare(surface.border.sweep, "sweeping", data.sweeping)
        // A few frames: the ring's bands change with the glow's reach while they are shown. (No
        // wait for a frame after them: a form that draws no more frames would make it time out,
        // and the grab draws the window as it is.)
        wait(150)
        compare(surface.border.angle, testCase.heldAngle)
        const after = grabImage(surface).pixel(edge.x, edge.y)
        verify(!Qt.colorEqual(before, after), "the top edge shows the new form")
    }

    // Each turn of the sweep reaches the screen: the ring's pixels at an angle it turned to are
    // those of a ring drawn at that angle from the start.
    function test_aTurnShowsOnScreen() {
        const edge = Qt.point(140, 0)
        const drawnAt = function(angle) {
            const surface = createTemporaryObject(surfaceComponent, testCase, { activity: ComposerActivity.Streaming })
            surface.border.angle = angle
            waitForRendering(surface)
            return surface
        }
        // The reference is drawn where the ring under test will be, and gone before it is.
        const reference = drawnAt(180)
        const half = grabImage(reference).pixel(edge.x, edge.y)
        reference.destroy()
        const turned = drawnAt(0)
        const atStart = grabImage(turned).pixel(edge.x, edge.y)
        verify(!Qt.colorEqual(atStart, half), "half a turn changes the top edge")
        for (const angle of [180, 0, 180]) {
            turned.border.angle = angle
            waitForRendering(turned)
            const seen = grabImage(turned).pixel(edge.x, edge.y)
            verify(Qt.colorEqual(seen, angle === 0 ? atStart : half), "the top edge at " + angle + "° shows " + seen)
        }
    }
}
