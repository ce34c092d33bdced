/*
 * Checks how a theme's light or dark palette becomes the final set of drawing colours under two
 * independent switches. Increased contrast adjusts text, accents and opacities; reduced
 * transparency composites translucent colours onto an opaque base. Most tests overwrite a few
 * light colours in the fixture's theme, build the result and read it back by member or by role.
 * When both switches are on, contrast is applied first, so flattening works on the boosted
 * opacities.
 */
#include "theme/ContrastEngine.h"
#include "theme/ResolvedTheme.h"
#include "theme/ThemePresets.h"

#include "ThemeColors.h"

#include <gtest/gtest.h>

namespace {
// The default theme with some light-palette colours replaced.
class ResolvedThemeBuild : public ::testing::Test {
protected:
    // Writes into the fixture's theme, so changes pile up over several calls in one test. Both
    // false arguments, in setColor and as the second one of build, mean the light palette; they
    // have to agree or the replaced colours would not be the ones resolved.
    ResolvedTheme resolve(std::initializer_list<std::pair<ThemeRole, ThemeColor>> light, bool increaseContrast,
                          bool reduceTransparency)
    {
        for (const auto& [role, colour] : light)
            theme.setColor(colour, role, false);
        return ResolvedTheme::build(theme, false, increaseContrast, reduceTransparency);
    }

    // GoogleTest constructs a new fixture for each test, so changes made here do not reach the
    // next test.
    AppTheme theme = ThemePresets::theme(ThemePresetID::quorspan);
};
} // namespace

TEST_F(ResolvedThemeBuild, WithoutAdjustmentsEveryColourIsThePalettes)
{
    for (const AppTheme& preset : {ThemePresets::midnight(), ThemePresets::ocean()}) {
        for (bool dark : {false, true}) {
            // The picture is an opaque value that is only handed through, so a plain number is
            // enough to show it arrives unchanged.
            const ResolvedTheme resolved = ResolvedTheme::build(preset, dark, false, false, QVariant(42));
            const ThemePalette& palette = dark ? preset.dark : preset.light;
            for (ThemeRole role : allThemeRoles)
                EXPECT_EQ(resolved.color(role), palette[role]) << rawValue(role).toStdString();
            EXPECT_EQ(resolved.backgroundConfig, preset.background);
            EXPECT_EQ(resolved.backgroundImage, QVariant(42));
        }
    }
    // This accent is only about 2:1 on its chat background, yet it stays as it is while increased
    // contrast is off.
    EXPECT_EQ(ResolvedTheme::build(theme, false, false, false).accent, hex(u"DEA91E"));
}

TEST_F(ResolvedThemeBuild, ForegroundRuleKeepsHueOrPicksWhiteOrNearBlack)
{
    struct Case {
        const char* name;
        ThemeColor foreground;
        ThemeColor background; // the toolbar background it is read on
        ThemeColor expected;
    };
    const ThemeColor white = hex(u"FFFFFF");
    const ThemeColor nearBlack = hex(u"111111");
    // The rows step through the choice: keep the hue if it reads, otherwise go to white for light
    // text or near-black for dark text, and if that fails too take whichever scores higher. For
    // example, CCCCCC on 707070 gives about 3.1:1 while white gives about 5:1, so white is taken.
    const Case cases[] = {
        {"translucent text that already reads", hex(u"1D1D1F", 0.9), hex(u"FBFBF9", 0.92), hex(u"1D1D1F")},
        {"light text, white reads", hex(u"CCCCCC"), hex(u"707070"), white},
        {"light text, white fails too, near-black scores higher", hex(u"EEEEEE"), white, nearBlack},
        {"dark text, near-black reads", hex(u"666666"), hex(u"BBBBBB"), nearBlack},
        {"dark text on dark, white scores higher", hex(u"222222"), hex(u"111214"), white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        theme = ThemePresets::theme(ThemePresetID::quorspan);
        const ResolvedTheme resolved = resolve(
            {{ThemeRole::toolbarForeground, c.foreground}, {ThemeRole::toolbarBackground, c.background}}, true, false);
        expectColor(resolved.toolbarForeground, c.expected);
    }
}

TEST_F(ResolvedThemeBuild, TranslucentBaseIsReadOverTheChatBackground)
{
    // A white text on a nearly clear white bubble over a dark chat background reads well once the
    // bubble is composited, so the text keeps its colour (made opaque).
    const ResolvedTheme resolved = resolve({{ThemeRole::chatBackground, hex(u"000000")},
                                            {ThemeRole::userBubbleBackground, hex(u"FFFFFF", 0.05)},
                                            {ThemeRole::userBubbleForeground, hex(u"F0F0F0", 0.8)}},
                                           true, false);
    // Taken as solid white, the bubble would leave this text at about 1.1:1 and the text would be
    // replaced. Only the composited, dark bubble lets it keep its colour.
    expectColor(resolved.userBubbleForeground, hex(u"F0F0F0"));
}

TEST_F(ResolvedThemeBuild, OpacityRulesOfSeparatorAndBackgrounds)
{
    struct Case {
        ThemeRole role;
        double alpha;
        double boosted;
    };
    // Apart from the separator, rows below 0.99 gain 0.2 and stop at 1: 0.3 becomes 0.5 and 0.98
    // becomes 1.0, while 0.99 is left alone. The separator gets a larger step, from 0.5 to 0.75,
    // and is capped as well.
    const Case cases[] = {
        {ThemeRole::separator, 0.5, 0.75}, {ThemeRole::separator, 0.9, 1.0},  {ThemeRole::separator, 1.0, 1.0},
        {ThemeRole::chipFill, 0.99, 0.99}, {ThemeRole::chipFill, 0.98, 1.0},  {ThemeRole::codeBackground, 0.5, 0.7},
        {ThemeRole::accentOnAccent, 0.3, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.role).toStdString() + " " + std::to_string(c.alpha));
        // The rows change different roles, so without this reset a separator colour from an
        // earlier row would still be in the theme when the chip rows run.
        theme = ThemePresets::theme(ThemePresetID::quorspan);
        const ThemeColor colour(0.2, 0.4, 0.6, c.alpha);
        const ResolvedTheme resolved = resolve({{c.role, colour}}, true, false);
        expectColor(resolved.color(c.role), ThemeColor(0.2, 0.4, 0.6, c.boosted));
    }
    // 0.99 is opaque enough to be left alone by flattening too.
    theme = ThemePresets::theme(ThemePresetID::quorspan);
    EXPECT_EQ(resolve({{ThemeRole::chipFill, ThemeColor(0.2, 0.4, 0.6, 0.99)}}, false, true).chipFill,
              ThemeColor(0.2, 0.4, 0.6, 0.99));
}

TEST_F(ResolvedThemeBuild, AccentsAreShiftedAgainstTheChatBackground)
{
    // Black is chosen because this light accent already clears 3:1 on it. Measured against the
    // drawer, the drawer accent would come back unshifted and the comparison below would fail.
    const ResolvedTheme light = resolve({{ThemeRole::drawerBackground, hex(u"000000")}}, true, false);
    const ThemeColor expected = ContrastEngine::recommendedAccent(hex(u"DEA91E"), hex(u"F7F7F4"));
    // Makes sure the expected value really is the darkened accent; the unshifted red channel would
    // be 0.8706.
    EXPECT_NEAR(expected.r, 0.4206, 1e-4);
    EXPECT_EQ(light.accent, expected);
    // Measured against the chat background, not its own (here black) drawer.
    EXPECT_EQ(light.drawerAccent, expected);
    // The dark accent already reaches 3:1 on the dark chat background.
    EXPECT_EQ(ResolvedTheme::build(theme, true, true, false).accent, hex(u"E7B438"));
}

TEST_F(ResolvedThemeBuild, ReduceTransparencyFlattensOverTheRightBase)
{
    // Increased contrast is off, so the opacities are still 0.5 when they are flattened and each
    // result is a plain average. White over 0.2, 0.4 and 0.6 gives the separator 0.6, 0.7 and 0.8.
    const ResolvedTheme resolved = resolve({{ThemeRole::chatBackground, ThemeColor(0.2, 0.4, 0.6, 0.5)},
                                            {ThemeRole::drawerBackground, hex(u"000000")},
                                            {ThemeRole::drawerForeground, ThemeColor(1, 1, 1, 0.5)},
                                            {ThemeRole::separator, ThemeColor(1, 1, 1, 0.5)}},
                                           false, true);
    expectColor(resolved.drawerForeground, ThemeColor(0.5, 0.5, 0.5, 1));
    expectColor(resolved.chatBackground, ThemeColor(0.2, 0.4, 0.6, 1)); // over its own opaque self
    expectColor(resolved.separator, ThemeColor(0.6, 0.7, 0.8, 1));      // over the opaque chat background
}

TEST_F(ResolvedThemeBuild, BoostComesBeforeFlattening)
{
    // The order shows in the bubble: flattened first, it would be opaque with only a 0.22 tint,
    // and the boost would have no opacity left to raise.
    const ResolvedTheme resolved = ResolvedTheme::build(theme, false, true, true);
    const ThemePalette& palette = ThemePresets::quorspanLight();
    // 0.92 boosted past 0.99: opaque, nothing left to flatten.
    ThemeColor toolbar = palette[ThemeRole::toolbarBackground];
    toolbar.a = 1;
    expectColor(resolved.toolbarBackground, toolbar);
    // 0.22 boosted to 0.42, then flattened over the chat background.
    ThemeColor bubble = palette[ThemeRole::userBubbleBackground];
    bubble.a = 0.42;
    ThemeColor flattened = bubble.blended(palette[ThemeRole::chatBackground]);
    flattened.a = 1;
    expectColor(resolved.userBubbleBackground, flattened);
    EXPECT_TRUE(resolved.increaseContrast);
    EXPECT_TRUE(resolved.reduceTransparency);
    // Compared exactly, so an opacity that blending left a hair below 1 would fail here.
    for (ThemeRole role : allThemeRoles)
        EXPECT_EQ(resolved.color(role).a, 1.0) << rawValue(role).toStdString();
}

TEST_F(ResolvedThemeBuild, MissingRoleResolvesFromTheDefaultLightPalette)
{
    AppTheme lacking = ThemePresets::midnight();
    lacking.dark.colors.remove(QStringLiteral("codeForeground"));
    const ResolvedTheme resolved = ResolvedTheme::build(lacking, true, false, false);
    // Even though the dark palette is resolved, the gap is filled from the default light palette,
    // which gives a dark text colour. The code background was not removed and is not replaced
    // along with it.
    EXPECT_EQ(resolved.codeForeground, hex(u"1D1D1F"));
    EXPECT_EQ(resolved.codeBackground, hex(u"000000", 0.55));
}

TEST(ResolvedThemeFallback, IsTheDefaultLightPaletteUnadjusted)
{
    const ResolvedTheme& fallback = ResolvedTheme::fallback();
    for (ThemeRole role : allThemeRoles)
        EXPECT_EQ(fallback.color(role), ThemePresets::quorspanLight()[role]);
    EXPECT_EQ(fallback.backgroundConfig, ChatBackgroundConfig::none());
    // An invalid QVariant stands for having no picture.
    EXPECT_FALSE(fallback.backgroundImage.isValid());
    EXPECT_FALSE(fallback.increaseContrast);
    EXPECT_FALSE(fallback.reduceTransparency);
}
