import QtQuick
import QtTest
import Quorspan.Shell

// The splash's pieces as functions of its state, the scheme and the accent.
Item {
    id: root
    width: 900
    height: 700

    // The splash's state at its initial values; tests move single fields.
    QtObject {
        id: splashState
        property real haloTrim: 0
        property real haloRotation: -45
        property real iconOpacity: 0
        property real iconScale: 0.56
        property real iconRotation: -10
        property real iconBlur: 12
        property real iconYOffset: 22
        property real shineX: -1.6
        property real sparkleOpacity: 0
        property real sparkleScale: 0.35
        property real quorOpacity: 0
        property real quorOffset: -18
        property real quorBlur: 7
        property real spanOpacity: 0
        property real spanOffset: 18
        property real spanBlur: 7
        property real agentsOpacity: 0
        property real agentsOffset: 18
        property real agentsBlur: 8
        property real typingProgress: 0
        property real connectorProgress: 0
    }

    Component { id: iconStage; SplashIconStage { splash: splashState; accent: "#3366ff" } }
    Component { id: wordStage; SplashWordmarkStage { splash: splashState; accent: "#3366ff" } }
    Component {
        id: wholeName
        Text {
            text: "Quorspan"
            font.pointSize: 38
            font.weight: Font.Black
            font.letterSpacing: -1.15
        }
    }
    Component { id: backdrop; SplashBackground { width: 900; height: 700; accent: "#3366ff" } }

    TestCase {
        name: "SplashVisuals"
        when: windowShown

        function shownOpacity(item) {
            let opacity = 1
            for (let at = item; at && at !== root; at = at.parent)
                opacity *= at.visible ? at.opacity : 0
            return opacity
        }

        function test_theInitialStateShowsOnlyTheBackgroundAndTheTrack() {
            const icons = createTemporaryObject(iconStage, root)
            const words = createTemporaryObject(wordStage, root)
            compare(icons.width, 270)
            for (const name of ["splashGlowDisc", "splashIcon", "splashSparkle"])
                compare(shownOpacity(findChild(icons, name)), 0, name)
            verify(!findChild(icons, "splashHaloRing").visible)
            for (const name of ["splashQuor", "splashSpan", "splashTagline", "splashDot0", "splashDot1",
                                "splashDot2", "splashConnectorFill"])
                compare(shownOpacity(findChild(words, name)), 0, name)
            const track = findChild(words, "splashConnectorTrack")
            compare(shownOpacity(track), 1)
            compare(track.width, 26)
            compare(track.height, 3)
        }

        function test_dots_data() {
            return [
                {tag: "start", progress: 0, p: [0, 0, 0]},
                {tag: "dot 1 not yet", progress: 0.22, p: [0.22 / 0.45, 0, 0]},
                {tag: "dot 0 complete", progress: 0.45, p: [1, 0.23 / 0.45, 0.01 / 0.45]},
                {tag: "dot 1 complete", progress: 0.67, p: [1, 1, 0.23 / 0.45]},
                {tag: "dot 2 complete", progress: 0.89, p: [1, 1, 1]},
                {tag: "end", progress: 1, p: [1, 1, 1]},
            ]
        }
        function test_dots(data) {
            const words = createTemporaryObject(wordStage, root)
            splashState.typingProgress = data.progress
            for (let i = 0; i < 3; ++i) {
                const dot = findChild(words, "splashDot" + i)
                fuzzyCompare(dot.opacity, data.p[i], 1e-9, "opacity of dot " + i)
                fuzzyCompare(dot.scale, 0.35 + 0.65 * data.p[i], 1e-9, "scale of dot " + i)
            }
            compare(findChild(words, "splashDot1").color, words.pressed)
            compare(findChild(words, "splashDot2").color, words.accent)
            splashState.typingProgress = 0
        }

        function test_shineSweepsBeyondTheIcon_data() {
            return [{tag: "start", shineX: -1.6, offset: -288}, {tag: "middle", shineX: 0, offset: 0},
                    {tag: "end", shineX: 1.6, offset: 288}]
        }
        function test_shineSweepsBeyondTheIcon(data) {
            const icons = createTemporaryObject(iconStage, root)
            splashState.shineX = data.shineX
            const shine = findChild(icons, "splashShine")
            const icon = findChild(icons, "splashIcon")
            fuzzyCompare(shine.x + shine.width / 2 - icon.width / 2, data.offset, 1e-9)
            compare(shine.width, 64)
            compare(shine.height, 216)
            compare(shine.rotation, 10)
            verify(!icon.clip)
            splashState.shineX = -1.6
        }

        function test_schemesDifferOnlyInTheirValues_data() {
            return [
                {tag: "light", dark: false, base: Qt.rgba(1, 1, 1, 1), glow: 0.10, shade: 0.02, disc: 0.12, ring: 0.24,
                 shadow: 0.12, radius: 14},
                {tag: "dark", dark: true, base: Qt.rgba(0.025, 0.026, 0.03, 1), glow: 0.16, shade: 0.18, disc: 0.20,
                 ring: 0.34, shadow: 0.34, radius: 20},
            ]
        }
        function test_schemesDifferOnlyInTheirValues(data) {
            const back = createTemporaryObject(backdrop, root, {dark: data.dark})
            const icons = createTemporaryObject(iconStage, root, {dark: data.dark})
            verify(Qt.colorEqual(back.baseColor, data.base))
            fuzzyCompare(back.glowOpacity, data.glow, 1e-9)
            fuzzyCompare(back.shadeOpacity, data.shade, 1e-9)
            fuzzyCompare(back.glowCentre.x, 450, 1e-9)
            fuzzyCompare(back.glowCentre.y, 0.42 * 700, 1e-9)
            fuzzyCompare(icons.glowDiscOpacity, data.disc, 1e-9)
            fuzzyCompare(icons.ringOpacity, data.ring, 1e-9)
            fuzzyCompare(icons.shadowOpacity, data.shadow, 1e-9)
            compare(icons.shadowRadius, data.radius)
        }

        function test_theRingAndSparkleFollowTheState() {
            const icons = createTemporaryObject(iconStage, root)
            splashState.haloTrim = 0.5
            splashState.haloRotation = -20
            const ring = findChild(icons, "splashHaloRing")
            verify(ring.visible)
            compare(ring.sweep, 180)
            compare(ring.rotation, -20)
            compare(ring.width, 238)
            const sparkle = findChild(icons, "splashSparkle")
            compare(sparkle.x + sparkle.width / 2 - icons.width / 2, 78)
            compare(sparkle.y + sparkle.height / 2 - icons.height / 2, -76)
            compare(sparkle.rotation, 12)
            splashState.haloTrim = 0
            splashState.haloRotation = -45
        }

        // Each half slides in on its own; once in place they read as one word, as wide as the
        // name set in one piece.
        function test_theTwoHalvesMeetAsOneWord() {
            // In place, where the halves end their slide.
            splashState.quorOffset = 0
            splashState.spanOffset = 0
            const words = createTemporaryObject(wordStage, root, {availableWidth: 600})
            const whole = createTemporaryObject(wholeName, root)
            const quor = findChild(words, "splashQuor")
            const span = findChild(words, "splashSpan")
            const left = quor.mapToItem(root, 0, 0).x
            const right = span.mapToItem(root, span.width, 0).x
            verify(Math.abs((right - left) - whole.implicitWidth) <= 1.5,
                   "the halves span " + (right - left) + ", the name " + whole.implicitWidth)
            compare(span.mapToItem(root, 0, 0).x, quor.mapToItem(root, quor.width, 0).x)
            splashState.quorOffset = -18
            splashState.spanOffset = 18
        }

        function test_aNarrowWidthGivesTheCompactRow() {
            const words = createTemporaryObject(wordStage, root, {availableWidth: 600})
            verify(!words.compact)
            verify(findChild(words, "splashWordmarkLine") !== null)
            words.availableWidth = 120
            verify(words.compact)
            verify(findChild(words, "splashWordmarkCompact") !== null)
            compare(findChild(words, "splashQuor").text, "Quor")
            compare(findChild(words, "splashSpan").text, "span")
        }
    }
}
