import QtQuick
import QtTest
import Quorspan.Kit

// A shadow with a hole under an opaque card draws the same pixels as the whole shadow: the bands
// around the hole meet without a seam and reach as far as the glow does.
TestCase {
    id: testCase
    name: "QuorShadow"
    when: windowShown
    visible: true
    width: 360
    height: 200

    Component {
        id: sceneComponent
        Rectangle {
            property alias shadow: shadow
            width: 360
            height: 200
            color: "#e8ecf2"
            QuorShadow {
                id: shadow
                x: 50.5
                y: 60.25
                width: 260
                height: 70
                color: Qt.rgba(0, 0, 0, 0.4)
                radius: 16
                offset: Qt.point(0, 7)
                cornerRadius: 22
            }
            Rectangle {
                x: shadow.x
                y: shadow.y
                width: shadow.width
                height: shadow.height
                radius: shadow.cornerRadius
                color: "#fbfbfd"
            }
        }
    }

    function test_aHoleUnderAnOpaqueCardChangesNoPixel_data() {
        return [
            {tag: "between the rounded ends", hole: Qt.rect(0, 22, 260, 26)},
            {tag: "the whole card but its corners", hole: Qt.rect(22, 0, 216, 70)},
        ]
    }

    function test_aHoleUnderAnOpaqueCardChangesNoPixel(data) {
        const made = createTemporaryObject(sceneComponent, testCase)
        if (made.shadow.GraphicsInfo.api === GraphicsInfo.Software)
            skip("the software scene graph draws no shadows")
        waitForRendering(made)
        const whole = grabImage(made)
        made.shadow.hole = data.hole
        verify(made.shadow.hollow)
        waitForRendering(made)
        const hollow = grabImage(made)
        let worst = 0
        let where = ""
        for (let y = 0; y < made.height; ++y) {
            for (let x = 0; x < made.width; ++x) {
                const a = whole.pixel(x, y), b = hollow.pixel(x, y)
                const d = Math.max(Math.abs(a.r - b.r), Math.abs(a.g - b.g), Math.abs(a.b - b.b))
                if (d > worst) {
                    worst = d
                    where = x + "," + y + ": " + a + " against " + b
                }
            }
        }
        verify(worst <= 1.5 / 255, "largest difference " + worst * 255 + " at " + where)
    }
}
