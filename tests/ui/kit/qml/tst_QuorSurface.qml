pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Quorspan.Kit
import Quorspan.KitTest

TestCase {
    id: testCase
    name: "QuorSurface"
    width: 200
    height: 200
    visible: true
    when: windowShown

    function cleanup() {
        KitTest.setReduceTransparency(false)
    }

    Component {
        id: surfaceComponent
        QuorSurface {
            x: 20
            y: 20
            width: 80
            height: 60
            variant: QuorSurface.Flat
            cornerRadius: 12
        }
    }

    function test_canvasDrawsNothing() {
        const surface = createTemporaryObject(surfaceComponent, testCase, {variant: QuorSurface.Canvas})
        compare(findChild(surface, "surfaceFill").color.a, 0)
        verify(!findChild(surface, "surfaceBorder").visible)
        verify(!findChild(surface, "surfaceHighlight").visible)
        verify(!findChild(surface, "surfaceShadow").visible)
    }

    function test_tintIsUsedAsGivenAndAbsentIsNotTransparent() {
        const interactive = createTemporaryObject(surfaceComponent, testCase, {variant: QuorSurface.Interactive})
        verify(Qt.colorEqual(findChild(interactive, "surfaceFill").color, QuorTheme.chipFill))
        interactive.tint = Qt.rgba(0.2, 0.4, 0.6, 0.5)
        verify(Qt.colorEqual(findChild(interactive, "surfaceFill").color, Qt.rgba(0.2, 0.4, 0.6, 0.5)))
        interactive.tint = Qt.rgba(0, 0, 0, 0)
        compare(findChild(interactive, "surfaceFill").color.a, 0)

        const flat = createTemporaryObject(surfaceComponent, testCase, {tint: Qt.rgba(1, 0, 0, 1)})
        verify(Qt.colorEqual(findChild(flat, "surfaceFill").color, QuorTheme.chipFill))
    }

    function test_reduceTransparencyRemovesTheHighlightOnly() {
        const surface = createTemporaryObject(surfaceComponent, testCase, {variant: QuorSurface.Raised})
        verify(findChild(surface, "surfaceHighlight").visible)
        const fill = findChild(surface, "surfaceFill").color
        KitTest.setReduceTransparency(true)
        verify(!findChild(surface, "surfaceHighlight").visible)
        verify(findChild(surface, "surfaceBorder").visible)
        const shadow = findChild(surface, "surfaceShadow")
        verify(shadow.visible)
        compare(shadow.radius, 14)
        compare(shadow.offset, Qt.point(0, 4))
        verify(Qt.colorEqual(findChild(surface, "surfaceFill").color, QuorTheme.composerBackground))
        verify(fill.a > 0)
    }

    function test_cornerRadiusZeroIsSquareForFillBorderAndHighlight() {
        const rounded = createTemporaryObject(surfaceComponent, testCase, {variant: QuorSurface.Selected})
        const square = createTemporaryObject(surfaceComponent, testCase, {variant: QuorSurface.Selected, cornerRadius: 0, x: 110})
        waitForRendering(square)
        const image = grabImage(testCase)
        const empty = image.pixel(5, 5)
        // The very corner pixels: the window shows through the rounded card, not the square one.
        verify(Qt.colorEqual(image.pixel(20, 20), empty))
        verify(!Qt.colorEqual(image.pixel(110, 20), empty))
        verify(!Qt.colorEqual(image.pixel(189, 79), empty))
    }
}
