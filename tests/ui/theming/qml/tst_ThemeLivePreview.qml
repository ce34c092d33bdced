import QtQuick
import QtTest
import Quorspan.Kit
import Quorspan.Theming
import ThemingTest

TestCase {
    id: testCase
    name: "ThemeLivePreview"
    width: 600
    height: 400
    when: windowShown

    // Declared here, so they outlive every preview the tests make over their themes.
    ThemeStudioViewModel { id: studio }
    ChatBackgroundEditorViewModel { id: editor }
    Component {
        id: previewComponent
        ThemeLivePreview {
            width: 500
        }
    }

    function makePreview(theme, dark) {
        const preview = createTemporaryObject(previewComponent, testCase, {theme: theme, dark: dark})
        verify(preview)
        return preview
    }

    function sameColor(a, b) {
        return Math.abs(a.r - b.r) < 0.002 && Math.abs(a.g - b.g) < 0.002 && Math.abs(a.b - b.b) < 0.002
            && Math.abs(a.a - b.a) < 0.002
    }

    function test_textsAndName() {
        studio.editDarkSide = false
        const preview = makePreview(studio.previewTheme, false)
        compare(preview.height, 220)
        compare(preview.Accessible.name, "Live theme preview")
        compare(findChild(preview, "previewUserText").text, "How\u2019s the contrast?")
        compare(findChild(preview, "previewAssistantText").text, "Looks good \u2014 accent and bubbles stay readable.")
        compare(findChild(preview, "previewCodeText").text, "let ratio = 4.5")
        compare(findChild(preview, "previewComposerText").text, "Message")
    }

    function test_darkSchemeInALightWindow() {
        verify(!QuorTheme.dark)
        studio.editDarkSide = true
        const preview = makePreview(studio.previewTheme, true)
        const background = findChild(preview, "previewBackground")
        verify(background.darkScheme)
        const base = findChild(background, "chatBackgroundBase")
        verify(sameColor(base.color, studio.previewTheme.chatBackground))
        verify(!sameColor(base.color, QuorTheme.runtime.chatBackground))
        verify(sameColor(findChild(preview, "previewUserBubble").color, studio.previewTheme.userBubbleBackground))
    }

    function test_increaseContrastKeepsTheStoredColours() {
        studio.editDarkSide = false
        const roles = ["toolbarForeground", "userBubbleForeground", "assistantBubbleForeground", "composerForeground",
                       "accent", "accentOnAccent", "codeForeground", "secondaryLabel", "separator"]
        // Copies: a colour read from a property follows that property.
        const stored = roles.map(role => String(studio.previewTheme[role]))
        const shown = roles.map(role => String(QuorTheme[role]))
        ThemingTestScene.setIncreaseContrast(true)
        tryVerify(() => QuorTheme.increaseContrast)
        const changed = roles.filter((role, i) => String(QuorTheme[role]) !== shown[i])
        verify(changed.length > 0, "increase contrast changes the window's colours")
        roles.forEach((role, i) => compare(String(studio.previewTheme[role]), stored[i], role))
        verify(!studio.previewTheme.increaseContrast)
        ThemingTestScene.setIncreaseContrast(false)
    }

    function test_photoKindWithoutAPhotoShowsTheFallbackFill() {
        editor.open()
        editor.setKind("image")
        const preview = makePreview(editor.previewTheme, false)
        const background = findChild(preview, "previewBackground")
        compare(background.fill.kind, "color")
        const solid = findChild(background, "chatBackgroundSolid")
        fuzzyCompare(solid.color.a, 0.35 * editor.previewTheme.backgroundSolid.a, 0.01)
        editor.done()
    }
}
