/*
 * Checks the colour and motion tokens, the stored names of the legacy accents and the parsing of
 * theme modes. Some tokens are fixed, while others are worked out from the theme last given to
 * ThemeRuntime, which is shared state: a test that changes it puts the default back at its end.
 * The preference store is likewise installed globally and must be taken out again.
 */
#include "platform/PreferenceStore.h"
#include "theme/GlassChrome.h"
#include "theme/Theme.h"
#include "theme/ThemeMode.h"
#include "theme/ThemePresets.h"
#include "theme/ThemeRuntime.h"

#include <gtest/gtest.h>

TEST(ThemeTokens, AppearanceFollowingTokensAndFixedChrome)
{
    EXPECT_EQ(Theme::brandYellow(), Color::fromHex(u"F4C542", u"FFD45B"));
    EXPECT_EQ(Theme::danger().dark(), ThemeColor::fromHex(u"FF6B6B", 1));
    EXPECT_EQ(Theme::primaryActionForeground().light(), ThemeColor::fromHex(u"FFFFFF", 1));
    EXPECT_EQ(Theme::brandYellowHighlight().light(), Theme::brandYellowHighlight().dark());
    EXPECT_EQ(GlassChrome::meta().resolved(false), ThemeColor(1, 1, 1, 0.48));
    EXPECT_EQ(GlassChrome::zidodaYellow().resolved(true), ThemeColor(1.0, 0.82, 0.2, 1));
    EXPECT_EQ(Theme::snappy.response, 0.24);
    EXPECT_EQ(Theme::snappy.dampingFraction, 0.88);
}

TEST(ThemeTokens, DerivedColoursFollowTheRuntimeTheme)
{
    ThemeRuntime::update(ThemePresets::ocean());
    const Color pressed = Theme::interactivePressed();
    ThemeColor accent = ThemeColor::fromHex(u"0E7C86", 1);
    // The pressed colour is the ocean accent with just its alpha lowered to 0.82.
    accent.a = 0.82;
    EXPECT_EQ(pressed.light(), accent);
    const ThemeGradient gradient = Theme::brandGradient();
    // An assertion, since the next lines index both entries.
    ASSERT_EQ(gradient.colors.size(), 2);
    EXPECT_EQ(gradient.colors[0], ThemeRuntime::color(ThemeRole::accent));
    EXPECT_EQ(gradient.colors[1], pressed);
    EXPECT_EQ(gradient.start, QPointF(0, 0));
    EXPECT_EQ(gradient.end, QPointF(1, 1));
    EXPECT_DOUBLE_EQ(Theme::ResponseAction::foreground().dark().a, 0.48);
    EXPECT_DOUBLE_EQ(Theme::ResponseAction::foregroundActive().light().a, 0.92);
    // The alpha checks alone would pass for a wrong base colour; the red channel ties it to the
    // theme.
    EXPECT_EQ(Theme::ResponseAction::foreground().dark().r, ThemeColor::fromHex(u"DDF2F6", 1).r);
    ThemeRuntime::update(ThemePresets::theme(ThemePresetID::quorspan));
}

TEST(ThemeTokens, LegacyAccentIsWrittenByItsStoredName)
{
    PreferenceStore store;
    // The installed pointer refers to a local object, so it is reset to null before the store goes
    // out of scope.
    PreferenceStore::install(&store);
    const std::pair<Theme::Accent, const char*> cases[] = {
        {Theme::Accent::teal, "teal"},       {Theme::Accent::sky, "sky"},     {Theme::Accent::cobalt, "cobalt"},
        {Theme::Accent::emerald, "emerald"}, {Theme::Accent::slate, "slate"},
    };
    for (const auto& [accent, name] : cases) {
        Theme::setAccent(accent);
        // These lower-case names are the ones ThemePresets::accentColors matches exactly; another
        // spelling would read back as the fallback pair.
        EXPECT_EQ(store.stringValue(QStringLiteral("accentColor")), QString::fromLatin1(name));
    }
    PreferenceStore::install(nullptr);
}

TEST(ThemeModeTest, RawValuesRoundTripAndOthersNameNoMode)
{
    ASSERT_EQ(allThemeModes.size(), 3u);
    for (ThemeMode mode : allThemeModes)
        EXPECT_EQ(themeModeFromRaw(rawValue(mode)), mode);
    EXPECT_EQ(rawValue(ThemeMode::system), QStringLiteral("system"));
    // Wrong case, a leading space and empty text give no value, leaving the choice of a default to
    // the caller.
    for (const char16_t* text : {u"Dark", u"", u"auto", u" light"})
        EXPECT_FALSE(themeModeFromRaw(text).has_value());
}
