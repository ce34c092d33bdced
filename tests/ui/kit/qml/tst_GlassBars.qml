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
}
