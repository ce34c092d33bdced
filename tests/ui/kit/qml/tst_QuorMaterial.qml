pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Quorspan.Kit
import Quorspan.KitTest

// The material over the chat background: a photo is blurred; a plain colour or a gradient, which
// blurs to itself, is drawn as it is under the wash, with no offscreen pass, where the material
// lies; a blur is held while the material moves and made again once it rests.
TestCase {
    id: testCase
    name: "QuorMaterial"
    width: 300
    height: 200
    visible: true
    when: windowShown

    Component {
        id: sceneComponent
        Item {
            id: scene
            property alias background: background
            property alias holder: holder
            property alias material: material
            width: 300
            height: 200
            ChatBackgroundView {
                id: background
                anchors.fill: parent
                includeImage: true
            }
            Item {
                id: holder
                x: 40
                y: 110
                width: 200
                height: 60
                QuorMaterial {
                    id: material
                    anchors.fill: parent
                    backdrop: background
                    // As on the desktop's GPU scene graph, where the blur is built.
                    gpuSceneGraph: true
                }
            }
        }
    }

    function scene(settings) {
        const made = createTemporaryObject(sceneComponent, testCase)
        verify(made)
        made.background.theme = KitTest.resolvedTheme(settings)
        return made
    }

    function test_onlyAPhotoIsBlurred_data() {
        return [
            { tag: "solid", settings: { kind: "solid", solid: Qt.rgba(0.2, 0.5, 0.3, 1), readability: "off" }, blurred: false },
            { tag: "gradient", settings: { kind: "gradient", gradientStart: Qt.rgba(0.9, 0.1, 0.1, 1),
                                           gradientEnd: Qt.rgba(0.1, 0.1, 0.9, 1) }, blurred: false },
            { tag: "none", settings: { kind: "none" }, blurred: false },
            { tag: "photo", settings: { kind: "image", readability: "off",
                                        imageUrl: KitTest.oneColourImage(Qt.rgba(0.9, 0.8, 0.1, 1), 300, 200) },
              blurred: true },
        ]
    }
    function test_onlyAPhotoIsBlurred(data) {
        const made = scene(data.settings)
        compare(made.background.showsPhoto, data.blurred)
        compare(made.material.showsBackdropAsIs, !data.blurred)
        compare(findChild(made.material, "materialBlur").active, data.blurred)
        compare(findChild(made.material, "materialBackdropCopy").active, !data.blurred)
    }

    // Drawn as it is, the backdrop lies exactly where it lies under the material, also after the
    // material moves: the material's pixels are the backdrop's under the wash.
    function test_theBackdropAsItIsLinesUpWithTheBackdrop() {
        const made = scene({ kind: "gradient", gradientStart: Qt.rgba(0.9, 0.1, 0.1, 1),
                             gradientEnd: Qt.rgba(0.1, 0.1, 0.9, 1) })
        const wash = findChild(made.material, "materialWash").color
        const blend = (under, over) => Qt.rgba(over.r * over.a + under.r * (1 - over.a),
                                               over.g * over.a + under.g * (1 - over.a),
                                               over.b * over.a + under.b * (1 - over.a), 1)
        const near = (a, b) => Math.abs(a.r - b.r) < 0.02 && Math.abs(a.g - b.g) < 0.02 && Math.abs(a.b - b.b) < 0.02
        for (const place of [Qt.point(40, 110), Qt.point(90, 20)]) {
            made.holder.x = place.x
            made.holder.y = place.y
            made.material.visible = false
            waitForRendering(made)
            const bare = grabImage(made)
            made.material.visible = true
            waitForRendering(made)
            const covered = grabImage(made)
            for (const point of [Qt.point(5, 5), Qt.point(100, 30), Qt.point(194, 54)]) {
                const x = place.x + point.x
                const y = place.y + point.y
                const expected = blend(bare.pixel(x, y), wash)
                verify(near(covered.pixel(x, y), expected),
                       "at " + x + "," + y + ": " + covered.pixel(x, y) + " for " + expected)
            }
        }
    }

    // While the material keeps moving its last blur holds (no blur made at every step); once it
    // rests the blur is made again, live.
    function test_aBlurHoldsWhileTheMaterialMoves() {
        const made = scene({ kind: "image", readability: "off",
                             imageUrl: KitTest.oneColourImage(Qt.rgba(0.9, 0.8, 0.1, 1), 300, 200) })
        const blur = findChild(made.material, "materialBlur").item
        verify(blur)
        tryCompare(blur, "held", false, 2000, "laid out and at rest")
        verify(blur.children[0].source.live)
        made.holder.width = 180
        verify(blur.held, "a resize holds the blur")
        verify(!blur.children[0].source.live, "and its picture of the backdrop")
        made.holder.width = 160
        verify(blur.held)
        tryCompare(blur, "held", false, 2000, "at rest the blur is made again")
        compare(blur.madeAt, Qt.size(160, 60))
        verify(blur.children[0].source.live)
        made.width = 250
        verify(blur.held, "a resized backdrop holds it too")
        tryCompare(blur, "held", false, 2000)
    }
}
