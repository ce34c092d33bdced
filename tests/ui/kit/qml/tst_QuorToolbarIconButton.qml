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
}
