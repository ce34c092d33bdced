pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Quorspan.Kit
import Quorspan.KitTest

TestCase {
    id: testCase
    name: "ChatBackgroundView"
    width: 200
    height: 100
    visible: true
    when: windowShown

    Component {
        id: viewComponent
        ChatBackgroundView {
            width: 200
            height: 100
            includeImage: true
        }
    }

    function near(a, b) {
        return Math.abs(a.r - b.r) < 0.03 && Math.abs(a.g - b.g) < 0.03 && Math.abs(a.b - b.b) < 0.03
    }

    function test_photoAtOffsetOneLeavesTopAndLeftStripsInTheChatBackground() {
        const base = Qt.rgba(0.1, 0.2, 0.9, 1)
        const photoColour = Qt.rgba(0.9, 0.1, 0.1, 1)
        const theme = KitTest.resolvedTheme({
            kind: "image", readability: "off", chatBackground: base, offsetX: 1, offsetY: 1,
            imageUrl: KitTest.oneColourImage(photoColour, 160, 80)
        })
        const view = createTemporaryObject(viewComponent, testCase, {theme: theme})
        const photo = findChild(view, "chatBackgroundPhoto")
        tryCompare(photo, "status", Image.Ready)
        waitForRendering(view)
        const image = grabImage(view)
        verify(near(image.pixel(3, 50), base))   // left strip
        verify(near(image.pixel(100, 3), base))  // top strip
        verify(near(image.pixel(150, 80), photoColour))
        verify(near(image.pixel(196, 96), photoColour))
    }

    function test_scaleZeroOrBelowDrawsNoPhoto() {
        for (const scale of [0, -1]) {
            const theme = KitTest.resolvedTheme({
                kind: "image", readability: "off", chatBackground: Qt.rgba(0.1, 0.2, 0.9, 1), scale: scale,
                imageUrl: KitTest.oneColourImage(Qt.rgba(0.9, 0.1, 0.1, 1), 160, 80)
            })
            const view = createTemporaryObject(viewComponent, testCase, {theme: theme})
            verify(!findChild(view, "chatBackgroundPhoto").visible)
        }
    }

    function test_withoutThePhotoTheSolidShowsFadedAndTheScrimStays() {
        const theme = KitTest.resolvedTheme({kind: "image", solid: Qt.rgba(0, 0, 0, 1)})
        const view = createTemporaryObject(viewComponent, testCase, {theme: theme, includeImage: false})
        fuzzyCompare(findChild(view, "chatBackgroundSolid").color.a, 0.35, 0.01)
        const overlay = findChild(view, "chatBackgroundOverlay")
        verify(overlay.visible)
        verify(Qt.colorEqual(overlay.gradient.stops[0].color, Qt.rgba(1, 1, 1, 0.78)))
    }

    function test_lightOverrideInADarkWindow() {
        KitTest.setDark(true)
        const theme = KitTest.resolvedTheme({kind: "image"})
        const view = createTemporaryObject(viewComponent, testCase, {theme: theme})
        const overlay = findChild(view, "chatBackgroundOverlay")
        verify(Qt.colorEqual(overlay.gradient.stops[0].color, Qt.rgba(0, 0, 0, 0.46)))
        view.colorSchemeOverride = ChatBackgroundView.Light
        verify(Qt.colorEqual(overlay.gradient.stops[0].color, Qt.rgba(1, 1, 1, 0.78)))
        KitTest.setDark(false)
    }

    function test_increaseContrastChangesOnlyTheBaseColour() {
        const settings = {kind: "solid", solid: Qt.rgba(0.5, 0.5, 0.2, 0.5), readability: "darkScrim"}
        const plain = createTemporaryObject(viewComponent, testCase, {theme: KitTest.resolvedTheme(settings)})
        settings.increaseContrast = true
        settings.chatBackground = Qt.rgba(1, 1, 1, 1)
        const boosted = createTemporaryObject(viewComponent, testCase, {theme: KitTest.resolvedTheme(settings)})
        verify(!Qt.colorEqual(findChild(plain, "chatBackgroundBase").color, findChild(boosted, "chatBackgroundBase").color))
        verify(Qt.colorEqual(findChild(plain, "chatBackgroundSolid").color, findChild(boosted, "chatBackgroundSolid").color))
        const a = findChild(plain, "chatBackgroundOverlay").gradient.stops
        const b = findChild(boosted, "chatBackgroundOverlay").gradient.stops
        for (let i = 0; i < 3; ++i)
            verify(Qt.colorEqual(a[i].color, b[i].color))
    }

    // Over a caller's own fill of the same opaque colour the base is left out, and the view shows
    // the same pixels; over anything else, or with a translucent base, it is drawn.
    function test_theBaseIsLeftOutOnlyOverItsOwnOpaqueColour_data() {
        const opaque = Qt.rgba(0.1, 0.2, 0.9, 1)
        return [
            { tag: "over its own colour", base: opaque, under: opaque, drawn: false },
            { tag: "over another colour", base: opaque, under: Qt.rgba(0.9, 0.2, 0.1, 1), drawn: true },
            { tag: "over nothing", base: opaque, under: Qt.rgba(0, 0, 0, 0), drawn: true },
            { tag: "translucent over its own colour", base: Qt.rgba(0.1, 0.2, 0.9, 0.5),
              under: Qt.rgba(0.1, 0.2, 0.9, 0.5), drawn: true },
        ]
    }
    function test_theBaseIsLeftOutOnlyOverItsOwnOpaqueColour(data) {
        const theme = KitTest.resolvedTheme({kind: "none", chatBackground: data.base})
        const view = createTemporaryObject(underComponent, testCase, {theme: theme, paintedUnder: data.under})
        compare(findChild(view, "chatBackgroundBase").visible, data.drawn)
        if (data.base.a === 1) {
            waitForRendering(view)
            const shown = grabImage(view).pixel(100, 50)
            verify(near(shown, data.base), "" + shown)
        }
    }

    Component {
        id: underComponent
        Rectangle {
            property alias theme: view.theme
            property alias paintedUnder: view.paintedUnder
            width: 200
            height: 100
            color: view.paintedUnder
            ChatBackgroundView {
                id: view
                anchors.fill: parent
                includeImage: true
            }
        }
    }

    Component {
        id: stackComponent
        Item {
            width: 200
            height: 100
            property alias clicks: area.clicks
            MouseArea {
                id: area
                property int clicks: 0
                anchors.fill: parent
                onClicked: ++clicks
            }
            ChatBackgroundView {
                anchors.fill: parent
                theme: QuorTheme.resolved
                includeImage: true
            }
        }
    }

    function test_clicksPassThroughToWhatLiesBeneath() {
        const stack = createTemporaryObject(stackComponent, testCase)
        mouseClick(stack, 100, 50)
        compare(stack.clicks, 1)
    }
}
