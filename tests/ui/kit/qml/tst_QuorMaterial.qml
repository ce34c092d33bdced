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
            property alias rounded: rounded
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
            RoundedMaterial {
                id: rounded
                x: 20
                y: 20
                width: 120
                height: 60
                radius: 20
                backdrop: background
            }
        }
    }

    function scene(settings) {
        const made = createTemporaryObject(sceneComponent, testCase)
        verify(made)
        made.background.theme = KitTest.resolvedTheme(settings)
        if (settings.dark)
            made.background.colorSchemeOverride = ChatBackgroundView.Dark
        return made
    }

    readonly property var gradientBackground: ({ kind: "gradient", gradientStart: Qt.rgba(0.9, 0.1, 0.1, 1),
                                                 gradientEnd: Qt.rgba(0.1, 0.1, 0.9, 1) })
    readonly property var solidBackground: ({ kind: "solid", solid: Qt.rgba(0.2, 0.5, 0.3, 1), readability: "off" })
    // A solid colour under the dark scheme's flat dimming veil: still one colour.
    readonly property var dimmedBackground: ({ kind: "solid", solid: Qt.rgba(0.2, 0.5, 0.3, 1), readability: "dim",
                                               dark: true })

    // A photo is blurred; a gradient is copied; a background of one colour needs neither.
    function test_onlyAPhotoIsBlurred_data() {
        return [
            { tag: "solid", settings: testCase.solidBackground, blurred: false, flat: true },
            { tag: "gradient", settings: testCase.gradientBackground, blurred: false, flat: false },
            { tag: "none", settings: { kind: "none" }, blurred: false, flat: true },
            { tag: "dimmed", settings: testCase.dimmedBackground, blurred: false, flat: true },
            { tag: "photo", settings: { kind: "image", readability: "off",
                                        imageUrl: KitTest.oneColourImage(Qt.rgba(0.9, 0.8, 0.1, 1), 300, 200) },
              blurred: true, flat: false },
        ]
    }
    function test_onlyAPhotoIsBlurred(data) {
        const made = scene(data.settings)
        compare(made.background.showsPhoto, data.blurred)
        compare(made.material.showsBackdropAsIs, !data.blurred)
        compare(!!made.material.flatColor, data.flat)
        compare(findChild(made.material, "materialBlur").active, data.blurred)
        compare(findChild(made.material, "materialBackdropCopy").active, !data.blurred && !data.flat)
    }

    // Drawn as it is, the backdrop lies exactly where it lies under the material, also after the
    // material moves: the material's pixels are the backdrop's under the wash. A backdrop of one
    // colour drawn with the wash as one rectangle shows the same pixels.
    function test_theBackdropAsItIsLinesUpWithTheBackdrop_data() {
        return [
            { tag: "gradient", settings: testCase.gradientBackground },
            { tag: "solid", settings: testCase.solidBackground },
            { tag: "dimmed", settings: testCase.dimmedBackground },
        ]
    }
    function test_theBackdropAsItIsLinesUpWithTheBackdrop(data) {
        const made = scene(data.settings)
        const wash = made.material.wash
        made.rounded.visible = false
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

    // Cut to a rounded shape, a material of one colour is a rounded rectangle of that colour (no
    // offscreen pass, no mask) and shows what the masked material shows.
    function test_aRoundedMaterialOfOneColourIsOneShape_data() {
        return test_theBackdropAsItIsLinesUpWithTheBackdrop_data()
    }
    function test_aRoundedMaterialOfOneColourIsOneShape(data) {
        const made = scene(data.settings)
        if (!made.rounded.masked)
            skip("the software scene graph draws no mask")
        compare(made.rounded.flat, data.tag !== "gradient")
        compare(made.rounded.children[0].layer.enabled, !made.rounded.flat)
        made.material.visible = false
        made.rounded.visible = false
        waitForRendering(made)
        const bare = grabImage(made)
        made.rounded.visible = true
        waitForRendering(made)
        const covered = grabImage(made)
        const wash = made.material.wash
        for (const point of [Qt.point(80, 50), Qt.point(45, 25), Qt.point(130, 70)]) {
            const under = bare.pixel(point.x, point.y)
            const expected = Qt.rgba(wash.r * wash.a + under.r * (1 - wash.a), wash.g * wash.a + under.g * (1 - wash.a),
                                     wash.b * wash.a + under.b * (1 - wash.a), 1)
            const shown = covered.pixel(point.x, point.y)
            verify(Math.abs(shown.r - expected.r) < 0.02 && Math.abs(shown.g - expected.g) < 0.02
                   && Math.abs(shown.b - expected.b) < 0.02, "at " + point + ": " + shown + " for " + expected)
        }
        // Outside the rounded corner the backdrop shows untouched.
        compare(covered.pixel(21, 21), bare.pixel(21, 21))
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
