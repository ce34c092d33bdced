pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Quorspan.Kit
import Quorspan.KitTest

TestCase {
    name: "QuorTheme"

    function cleanup() {
        KitTest.setReduceMotion(false)
        KitTest.setDark(false)
    }

    function test_fallbackThemeReachesQml() {
        // No manager: the default light palette.
        verify(Qt.colorEqual(QuorTheme.chatBackground, QuorTheme.resolved.chatBackground))
        verify(Qt.colorEqual(QuorTheme.accent, "#DEA91E"))
        verify(Qt.colorEqual(QuorTheme.runtime.accent, "#DEA91E"))
        compare(QuorTheme.resolved.backgroundKind, "none")
        compare(QuorTheme.resolved.backgroundImageUrl.toString(), "")
        verify(QuorTheme.interactivePressed.a > 0.81 && QuorTheme.interactivePressed.a < 0.83)
        verify(QuorTheme.body.pointSize > QuorTheme.caption.pointSize)
        verify(QuorTheme.title2.pointSize > QuorTheme.title3.pointSize)
        verify(QuorTheme.title3.pointSize > QuorTheme.body.pointSize)
        compare(QuorTheme.headline.weight, Font.DemiBold)
    }

    function test_tokensFollowTheAppearance() {
        verify(!QuorTheme.dark)
        verify(Qt.colorEqual(QuorTheme.warmCanvas, "#F7F7F4"))
        KitTest.setDark(true)
        verify(QuorTheme.dark)
        verify(Qt.colorEqual(QuorTheme.warmCanvas, "#111214"))
        verify(Qt.colorEqual(QuorTheme.danger, "#FF6B6B"))
        verify(Qt.colorEqual(QuorTheme.zidodaYellow, Qt.rgba(1, 0.82, 0.2, 1)))
        fuzzyCompare(QuorTheme.tertiaryStyle.a, 0.6, 0.01)
    }

    function test_reduceMotionFlag() {
        verify(!QuorTheme.reduceMotion)
        KitTest.setReduceMotion(true)
        verify(QuorTheme.reduceMotion)
    }

    QuorLayeredColor {
        id: layered
        role: ThemeRole.ChipFill
        base: ThemeRole.ChatBackground
    }

    function test_layeredColorAndRoleEnumeration() {
        compare(ThemeRole.ChatBackground, 0)
        compare(ThemeRole.Accent, 9)
        compare(ThemeRole.ChipFill, 18)
        // An opaque result of a translucent chip fill over the chat background.
        fuzzyCompare(layered.color.a, 1, 0.001)
    }
}
