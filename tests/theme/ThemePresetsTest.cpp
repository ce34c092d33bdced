/*
 * Pins the built-in palettes and themes to known colours and checks that their text stays
 * readable. A helper lists the eight preset palettes with printable names, and two of the tests
 * walk that list, so a palette added there is checked for its roles and its contrast alike. The
 * remaining tests compare exact values: bubble opacity, themes looked up by id with their
 * backgrounds, and the colour pairs behind old accent names. A deliberate change to a preset
 * colour may therefore need a matching change here.
 */
#include "theme/ContrastEngine.h"
#include "theme/ThemePresets.h"

#include "ThemeColors.h"

#include <gtest/gtest.h>

namespace {
// The names end up in SCOPED_TRACE, so a failure inside a loop says which palette it came from.
std::vector<std::pair<const char*, ThemePalette>> presetPalettes()
{
    return {
        {"default light", ThemePresets::quorspanLight()}, {"default dark", ThemePresets::quorspanDark()},
        {"midnight light", ThemePresets::midnight().light}, {"midnight dark", ThemePresets::midnight().dark},
        {"paper light", ThemePresets::paper().light},       {"paper dark", ThemePresets::paper().dark},
        {"ocean light", ThemePresets::ocean().light},       {"ocean dark", ThemePresets::ocean().dark},
    };
}
} // namespace

TEST(ThemePresetsTest, EveryPaletteHoldsEachRoleOnceWithOneAccentColour)
{
    for (const auto& [name, palette] : presetPalettes()) {
        SCOPED_TRACE(name);
        // A stray extra key would pass the contains checks below, so the exact count is needed as
        // well. A role added to allThemeRoles needs an entry in these palettes and a higher number
        // here.
        EXPECT_EQ(palette.colors.size(), 19);
        for (ThemeRole role : allThemeRoles)
            EXPECT_TRUE(palette.colors.contains(rawValue(role))) << rawValue(role).toStdString();
        // The two accents are separate entries in the palette, so changing one without the other
        // fails here.
        EXPECT_EQ(palette[ThemeRole::accent], palette[ThemeRole::drawerAccent]);
    }
    EXPECT_EQ(ThemePresets::quorspanLight()[ThemeRole::accent], hex(u"DEA91E"));
    EXPECT_EQ(ThemePresets::quorspanDark()[ThemeRole::accent], hex(u"E7B438"));
}

TEST(ThemePresetsTest, AssistantBubbleIsClearExceptInMidnightLight)
{
    // Just the alpha is compared, so the colour channels of a clear bubble are free. Because the
    // chat background shows through, the contrast test below measures assistant text against
    // chatBackground.
    EXPECT_EQ(ThemePresets::quorspanLight()[ThemeRole::assistantBubbleBackground].a, 0.0);
    EXPECT_EQ(ThemePresets::paper().light[ThemeRole::assistantBubbleBackground].a, 0.0);
    EXPECT_EQ(ThemePresets::ocean().light[ThemeRole::assistantBubbleBackground].a, 0.0);
    EXPECT_EQ(ThemePresets::midnight().light[ThemeRole::assistantBubbleBackground], hex(u"FFFFFF", 0.72));
}

TEST(ThemePresetsTest, ThemesByIdAndTheirBackgrounds)
{
    const AppTheme defaults = ThemePresets::theme(ThemePresetID::quorspan);
    // The custom id has no preset of its own; looking it up falls back to the default theme
    // instead of failing.
    EXPECT_EQ(ThemePresets::theme(ThemePresetID::custom), defaults);
    EXPECT_EQ(defaults.presetID, ThemePresetID::quorspan);
    EXPECT_EQ(defaults.name, QStringLiteral("Quorspan"));
    EXPECT_EQ(defaults.version, 1);
    EXPECT_EQ(defaults.light, ThemePresets::quorspanLight());
    EXPECT_EQ(defaults.dark, ThemePresets::quorspanDark());

    struct Case {
        ThemePresetID id;
        const char* name;
        ChatBackgroundKind kind;
    };
    const Case cases[] = {
        {ThemePresetID::quorspan, "Quorspan", ChatBackgroundKind::none},
        {ThemePresetID::midnight, "Midnight", ChatBackgroundKind::none},
        {ThemePresetID::paper, "Paper", ChatBackgroundKind::none},
        {ThemePresetID::ocean, "Ocean", ChatBackgroundKind::gradient},
    };
    for (const Case& c : cases) {
        const AppTheme theme = ThemePresets::theme(c.id);
        EXPECT_EQ(theme.presetID, c.id);
        EXPECT_EQ(theme.name.toStdString(), c.name);
        EXPECT_EQ(theme.background.kind, c.kind);
    }
    // The loop compares the kind alone; this compares the whole configuration, so leftover colours
    // would show.
    EXPECT_EQ(ThemePresets::theme(ThemePresetID::paper).background, ChatBackgroundConfig::none());

    // Even the empty background carries concrete colours, and code that switches just the kind
    // would start from them.
    const ChatBackgroundConfig& none = ChatBackgroundConfig::none();
    EXPECT_EQ(none.solid, hex(u"FFFFFF"));
    EXPECT_EQ(none.gradientStart, hex(u"E8F1F8"));
    EXPECT_EQ(none.gradientEnd, hex(u"FFFFFF"));
    EXPECT_FALSE(none.imageFileName.has_value());
    EXPECT_EQ(none.readability, ChatReadabilityMode::automatic);

    const ChatBackgroundConfig ocean = ThemePresets::ocean().background;
    EXPECT_EQ(ocean.gradientStart, hex(u"D7F1F5"));
    EXPECT_EQ(ocean.gradientEnd, hex(u"F2F8FB"));
    EXPECT_EQ(ocean.solid, hex(u"0E7C86"));
    EXPECT_EQ(ocean.imageTransform, ThemeImageTransform::identity());
}

TEST(ThemePresetsTest, LegacyAccentNamesMatchExactly)
{
    struct Case {
        const char16_t* name;
        const char16_t* light;
        const char16_t* dark;
    };
    // Matching is case-sensitive and does not trim: "Teal", "teal " and the empty name all get the
    // pair of "sky", which serves as the fallback.
    const Case cases[] = {
        {u"teal", u"0E837C", u"1AA39A"},  {u"cobalt", u"2F4FC0", u"3E63DD"}, {u"emerald", u"16A06A", u"46D39A"},
        {u"slate", u"47586A", u"5E7387"}, {u"sky", u"1F6FA8", u"4AA3DE"},    {u"Teal", u"1F6FA8", u"4AA3DE"},
        {u"", u"1F6FA8", u"4AA3DE"},      {u"teal ", u"1F6FA8", u"4AA3DE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        const ThemePresets::AccentPair pair = ThemePresets::accentColors(c.name);
        EXPECT_EQ(pair.light, hex(c.light));
        EXPECT_EQ(pair.dark, hex(c.dark));
    }
}

TEST(ThemePresetsTest, TextRolesReadOnTheirBackgrounds)
{
    // A slip in a transcribed digit tends to show as an unreadable pair; the default and preset
    // text colours all reach 4.5:1 on the surface they are drawn on.
    const std::pair<ThemeRole, ThemeRole> pairs[] = {
        {ThemeRole::toolbarForeground, ThemeRole::chatBackground},
        {ThemeRole::assistantBubbleForeground, ThemeRole::chatBackground},
        {ThemeRole::composerForeground, ThemeRole::chatBackground},
        {ThemeRole::codeForeground, ThemeRole::codeBackground},
        {ThemeRole::drawerForeground, ThemeRole::drawerBackground},
    };
    for (const auto& [name, palette] : presetPalettes()) {
        SCOPED_TRACE(name);
        const ThemeColor chat = palette[ThemeRole::chatBackground];
        for (const auto& [text, surface] : pairs) {
            // A surface may be translucent, so it is first laid over the chat background; contrast
            // is then measured against the colour that reaches the eye.
            const ThemeColor background = palette[surface].blended(chat);
            EXPECT_EQ(ContrastEngine::evaluate(palette[text], background).level, ContrastLevel::aa)
                << rawValue(text).toStdString();
        }
    }
}
