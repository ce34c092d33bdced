pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Quorspan.Kit

TestCase {
    id: testCase
    name: "GlassBars"
    width: 300
    height: 200
    visible: true
    when: windowShown

    Component {
        id: barComponent
        QuorGlassBarBackground {
            width: 200
            height: 40
            tint: Qt.rgba(0.9, 0.9, 0.85, 0.8)
            separator: Qt.rgba(0, 0, 0, 0.5)
            tintOpacity: 0.5
            reduceTransparency: false
            separatorEdge: QuorGlassBarBackground.BottomEdge
        }
    }
    Component {
        id: titlebarComponent
        QuorTitlebarGlassBackground {
            width: 200
            height: 40
            tint: Qt.rgba(0.9, 0.9, 0.85, 0.8)
            separator: Qt.rgba(0, 0, 0, 0.5)
            tintOpacity: 0.5
            reduceTransparency: false
            separatorEdge: QuorGlassBarBackground.TopEdge
        }
    }

    function test_glassBarMaterialTintAndHairline() {
        const bar = createTemporaryObject(barComponent, testCase)
        verify(findChild(bar, "glassMaterial").visible)
        fuzzyCompare(findChild(bar, "glassTint").color.a, 0.4, 0.01)
        const hairline = findChild(bar, "glassHairline")
        compare(hairline.height, 0.5)
        compare(hairline.y, 39.5)
        fuzzyCompare(hairline.color.a, 0.36, 0.01)

        bar.reduceTransparency = true
        verify(!findChild(bar, "glassMaterial").visible)
        fuzzyCompare(findChild(bar, "glassTint").color.a, 0.8, 0.01)
        fuzzyCompare(hairline.color.a, 0.45, 0.01)
    }

    // What an opaque card covers is left out of the tint, and only that: every other pixel of the
    // bar is tinted as before, and a hole reaching past the bar is cut at its edge.
    function test_glassBarTintLeavesOutTheHole() {
        const bar = createTemporaryObject(barComponent, testCase, { reduceTransparency: true })
        waitForRendering(bar)
        const tint = grabImage(bar).pixel(5, 5)
        const tinted = (image, x, y) => Qt.colorEqual(image.pixel(x, y), tint)
        const cases = [
            { hole: Qt.rect(0, 0, 0, 0), inside: [] },
            { hole: Qt.rect(20, 10, 100, 20), inside: [[20, 10], [119, 29], [70, 20]] },
            { hole: Qt.rect(-10, 30, 300, 30), inside: [[0, 30], [199, 36]] },
        ]
        for (const c of cases) {
            bar.hole = c.hole
            waitForRendering(bar)
            const image = grabImage(bar)
            const inHole = (x, y) => x >= c.hole.x && x < c.hole.x + c.hole.width && y >= c.hole.y && y < c.hole.y + c.hole.height
            for (const [x, y] of c.inside)
                verify(!tinted(image, x, y), c.hole + ": tinted at " + x + "," + y)
            for (let y = 0; y < 39; y += 3)
                for (let x = 0; x < 200; x += 7)
                    if (!inHole(x, y))
                        verify(tinted(image, x, y), c.hole + ": not tinted at " + x + "," + y)
        }
    }

    function test_titlebarKeepsItsMaterialInTheTreeUnderReduceTransparency() {
        const bar = createTemporaryObject(titlebarComponent, testCase)
        const material = findChild(bar, "titlebarMaterial")
        compare(material.opacity, 1)
        compare(material.children[0].opacity, 0.82)
        verify(findChild(bar, "titlebarHighlight").visible)
        fuzzyCompare(findChild(bar, "glassTint").color.a, 0.8 * 0.5 * 0.42, 0.01)
        compare(findChild(bar, "glassHairline").y, 0)
        fuzzyCompare(findChild(bar, "glassHairline").color.a, 0.17, 0.01)

        bar.reduceTransparency = true
        compare(findChild(bar, "titlebarMaterial"), material)
        compare(material.opacity, 0)
        verify(!findChild(bar, "titlebarHighlight").visible)
        fuzzyCompare(findChild(bar, "glassTint").color.a, 0.8, 0.01)
        fuzzyCompare(findChild(bar, "glassHairline").color.a, 0.375, 0.01)
    }

    Component {
        id: titlebarOverBackground
        Item {
            property alias glass: glass
            width: 300
            height: 120
            ChatBackgroundView {
                id: background
                anchors.fill: parent
                includeImage: true
            }
            QuorTitlebarGlassBackground {
                id: glass
                width: 300
                height: 80
                tint: Qt.rgba(0.9, 0.9, 0.85, 0.8)
                separator: Qt.rgba(0, 0, 0, 0.5)
                tintOpacity: 0.5
                reduceTransparency: false
                separatorEdge: QuorGlassBarBackground.BottomEdge
                backdrop: background
                overlay: [{position: 0, color: Qt.rgba(0.2, 0.3, 0.4, 0.3)}, {position: 0.75, color: Qt.rgba(0.2, 0.3, 0.4, 0.1)},
                          {position: 1, color: Qt.rgba(0.2, 0.3, 0.4, 0)}]
            }
        }
    }

    function blend(under, over) {
        return Qt.rgba(over.r * over.a + under.r * (1 - over.a), over.g * over.a + under.g * (1 - over.a),
                       over.b * over.a + under.b * (1 - over.a), 1)
    }

    // Over one colour the title band's material, tint, highlight and overlay are drawn as one
    // gradient: row by row it shows what the four layers show over the background.
    function test_titlebarOverOneColourIsOneGradient() {
        const made = createTemporaryObject(titlebarOverBackground, testCase)
        if (made.glass.GraphicsInfo.api === GraphicsInfo.Software)
            skip("the software scene graph has no material of its own")
        verify(made.glass.composed)
        verify(!findChild(made.glass, "glassTint").visible)
        const material = findChild(made.glass, "titlebarMaterial").children[0]
        made.glass.visible = false
        waitForRendering(made)
        const bare = grabImage(made)
        made.glass.visible = true
        waitForRendering(made)
        const covered = grabImage(made)
        const style = made.glass.style
        for (const y of [1, 12, 30, 45, 59, 60, 70, 77]) {
            const p = (y + 0.5) / 80
            const overlayAlpha = p < 0.75 ? 0.3 - 0.2 * p / 0.75 : 0.1 * (1 - p) / 0.25
            let expected = blend(bare.pixel(150, y), Qt.rgba(material.flatColor.r, material.flatColor.g, material.flatColor.b,
                                                             material.flatColor.a * material.opacity))
            expected = blend(expected, style.tint)
            expected = blend(expected, Qt.rgba(style.highlight.r, style.highlight.g, style.highlight.b, style.highlight.a * (1 - p)))
            expected = blend(expected, Qt.rgba(0.2, 0.3, 0.4, overlayAlpha))
            const shown = covered.pixel(150, y)
            verify(Math.abs(shown.r - expected.r) < 0.01 && Math.abs(shown.g - expected.g) < 0.01
                   && Math.abs(shown.b - expected.b) < 0.01, "row " + y + ": " + shown + " for " + expected)
        }
    }
}
