pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Quorspan.Kit
import Quorspan.Composer

// Over a chat background of one colour the card's material and its tints are drawn as the one
// colour they make together, and show what the material under its tints shows.
TestCase {
    id: testCase
    name: "ComposerSurface"
    when: windowShown
    visible: true
    width: 320
    height: 120

    Component {
        id: sceneComponent
        Item {
            property alias surface: surface
            width: 320
            height: 120
            ChatBackgroundView {
                id: background
                anchors.fill: parent
                includeImage: true
            }
            ComposerSurface {
                id: surface
                x: 20
                y: 20
                width: 280
                height: 64
                backdrop: background
            }
        }
    }

    function blend(under, over) {
        return Qt.rgba(over.r * over.a + under.r * (1 - over.a), over.g * over.a + under.g * (1 - over.a),
                       over.b * over.a + under.b * (1 - over.a), 1)
    }

    function test_aCardOfOneColourIsOnePass() {
        const made = createTemporaryObject(sceneComponent, testCase)
        if (made.surface.GraphicsInfo.api === GraphicsInfo.Software)
            skip("the software scene graph draws the material unmasked")
        verify(made.surface.composed)
        made.surface.visible = false
        waitForRendering(made)
        const bare = grabImage(made)
        made.surface.visible = true
        waitForRendering(made)
        const covered = grabImage(made)
        for (const point of [Qt.point(160, 52), Qt.point(60, 40), Qt.point(260, 66)]) {
            let expected = blend(bare.pixel(point.x, point.y), QuorKitRules.materialWash(QuorTheme.dark, true))
            for (const tint of made.surface.look.tints)
                expected = blend(expected, tint)
            const shown = covered.pixel(point.x, point.y)
            verify(Math.abs(shown.r - expected.r) < 0.02 && Math.abs(shown.g - expected.g) < 0.02
                   && Math.abs(shown.b - expected.b) < 0.02, "at " + point + ": " + shown + " for " + expected)
        }
    }

    // The shadows skip only what a card of one opaque colour hides: a faded (unavailable) card
    // lets them show through, so they are whole again.
    function test_theShadowsLeaveOutOnlyWhatAnOpaqueCardHides() {
        const made = createTemporaryObject(sceneComponent, testCase)
        if (made.surface.GraphicsInfo.api === GraphicsInfo.Software)
            skip("the software scene graph draws the material unmasked")
        verify(made.surface.composed)
        compare(made.surface.opaqueInside, Qt.rect(0, made.surface.cornerRadius, 280, 64 - 2 * made.surface.cornerRadius))
        made.surface.isUnavailable = true
        compare(made.surface.opaqueInside.width, 0)
        made.surface.isUnavailable = false
        made.surface.reduceTransparency = true
        compare(made.surface.opaqueInside.width, 0)
    }
}
