pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Quorspan.Kit

TestCase {
    id: testCase
    name: "QuorToolbarIconButton"
    width: 120
    height: 120
    visible: true
    when: windowShown

    Component {
        id: buttonComponent
        QuorToolbarIconButton {
            x: 40
            y: 40
            iconName: "line.3.horizontal"
            text: "Show history"
        }
    }

    function test_sizeAndStates() {
        mouseMove(testCase, 5, 5)
        const button = createTemporaryObject(buttonComponent, testCase)
        compare(button.width, 32)
        compare(button.height, 32)
        compare(button.background.radius, 9)
        compare(button.background.border.width, 0.7)
        compare(button.Accessible.name, "Show history")
        tryVerify(() => button.background.color.a === 0)

        mouseMove(button, 16, 16)
        tryVerify(() => Qt.colorEqual(button.background.color, QuorTheme.chipFill), 1000)
        compare(button.scale, 1)

        mousePress(button, 16, 16)
        tryCompare(button, "scale", 0.97, 1000)
        mouseRelease(button, 16, 16)
        tryCompare(button, "scale", 1, 1000)

        mouseMove(testCase, 5, 5)
        tryVerify(() => button.background.color.a === 0, 1000)
    }

    // The focus ring: the accent 2 px wide along the button's rounded edge, for keyboard focus
    // only (Tab, Shift+Tab), never after a click.
    function test_focusRingShowsKeyboardFocusOnly() {
        const button = createTemporaryObject(buttonComponent, testCase)
        const ring = findChild(button, "focusRing")
        verify(ring)
        verify(!ring.visible)
        mouseClick(button)
        verify(button.activeFocus)
        verify(!ring.visible, "a click shows no ring")
        button.focus = false
        button.forceActiveFocus(Qt.TabFocusReason)
        verify(ring.visible)
        compare(ring.border.width, 2)
        verify(Qt.colorEqual(ring.border.color, QuorTheme.accent))
        // Around the button with a gap, so it shows on a filled control too.
        compare(ring.radius, button.background.radius + 4)
        compare(Qt.rect(ring.x, ring.y, ring.width, ring.height), Qt.rect(-4, -4, button.width + 8, button.height + 8))
        button.focus = false
        verify(!ring.visible)
    }
}
