/*
 * Holds the built-in colours as constant tables and turns them into palettes and themes on
 * request. The tables have one row per role and one column per palette; paletteFrom picks a column
 * and walks the rows, and presetTheme joins two such palettes with an id, a name and a background.
 * The two default palettes are kept for the life of the program because palette lookups fall back
 * on the light one, while themes are assembled anew for the caller.
 */
#include "theme/ThemePresets.h"

#include <array>

namespace {
// A swatch written without an alpha is opaque: {u"F7F7F4"} has alpha 1, and {u"FFFFFF", 0} has
// alpha 0. Rows left out at the end of a table would still compile and hold null hex pointers, so
// a new role needs a row in both tables.
struct Swatch {
    const char16_t* hex; // six digits RRGGBB
    double alpha = 1;
};

// One row per role, in role order: default light, default dark.
constexpr std::array<std::array<Swatch, 2>, themeRoleCount> defaultSwatches{{
    {{{u"F7F7F4"}, {u"111214"}}},                 // chatBackground
    {{{u"FBFBF9", 0.92}, {u"161719", 0.92}}},     // toolbarBackground
    {{{u"1D1D1F"}, {u"F5F5F7"}}},                 // toolbarForeground
    {{{u"F4C542", 0.22}, {u"FFD45B", 0.18}}},     // userBubbleBackground
    {{{u"1D1D1F"}, {u"F5F5F7"}}},                 // userBubbleForeground
    {{{u"FFFFFF", 0}, {u"1D1E21", 0.35}}},        // assistantBubbleBackground
    {{{u"1D1D1F"}, {u"F5F5F7"}}},                 // assistantBubbleForeground
    {{{u"FFFFFF", 0.82}, {u"1D1E21", 0.92}}},     // composerBackground
    {{{u"1D1D1F"}, {u"F5F5F7"}}},                 // composerForeground
    {{{u"DEA91E"}, {u"E7B438"}}},                 // accent
    {{{u"1D1D1F"}, {u"17181A"}}},                 // accentOnAccent
    {{{u"F0F0EC"}, {u"202124"}}},                 // codeBackground
    {{{u"1D1D1F"}, {u"F5F5F7"}}},                 // codeForeground
    {{{u"F1F1ED"}, {u"17181A"}}},                 // drawerBackground
    {{{u"1D1D1F"}, {u"F5F5F7"}}},                 // drawerForeground
    {{{u"DEA91E"}, {u"E7B438"}}},                 // drawerAccent
    {{{u"69696F"}, {u"A5A5AC"}}},                 // secondaryLabel
    {{{u"1D1D1F", 0.08}, {u"FFFFFF", 0.08}}},     // separator
    {{{u"1D1D1F", 0.045}, {u"FFFFFF", 0.07}}},    // chipFill
}};

// One row per role, in role order: Midnight light, Midnight dark, Paper light, Paper dark,
// Ocean light, Ocean dark.
constexpr std::array<std::array<Swatch, 6>, themeRoleCount> presetSwatches{{
    // chatBackground
    {{{u"E8ECF4"}, {u"0B1220"}, {u"F7F3EA"}, {u"1A1814"}, {u"F2F8FB"}, {u"07161C"}}},
    // toolbarBackground
    {{{u"E8ECF4"}, {u"0B1220"}, {u"F7F3EA"}, {u"1A1814"}, {u"F2F8FB"}, {u"07161C"}}},
    // toolbarForeground
    {{{u"121826"}, {u"E6ECF8"}, {u"2A2418"}, {u"F0E8D8"}, {u"0F2A36"}, {u"DDF2F6"}}},
    // userBubbleBackground
    {{{u"3D5A80"}, {u"2A3F5F"}, {u"E7DCC8"}, {u"3A3428"}, {u"C5E4F0"}, {u"134B56"}}},
    // userBubbleForeground
    {{{u"F7F9FC"}, {u"E6ECF8"}, {u"2A2418"}, {u"F0E8D8"}, {u"0F2A36"}, {u"DDF2F6"}}},
    // assistantBubbleBackground
    {{{u"FFFFFF", 0.72}, {u"152033"}, {u"FFFDF8", 0}, {u"242018"}, {u"FFFFFF", 0}, {u"0D242C"}}},
    // assistantBubbleForeground
    {{{u"121826"}, {u"E6ECF8"}, {u"2A2418"}, {u"F0E8D8"}, {u"0F2A36"}, {u"DDF2F6"}}},
    // composerBackground
    {{{u"D9E0EE"}, {u"000000", 0.5}, {u"EFE7D8"}, {u"000000", 0.5}, {u"E1F0F6"}, {u"000000", 0.5}}},
    // composerForeground
    {{{u"121826"}, {u"EEF2FA"}, {u"2A2418"}, {u"F2EAD8"}, {u"0F2A36"}, {u"E4F6F8"}}},
    // accent
    {{{u"5B8DEF"}, {u"7AA7FF"}, {u"3F6F5B"}, {u"7DB89A"}, {u"0E7C86"}, {u"3EC6D2"}}},
    // accentOnAccent
    {{{u"FFFFFF"}, {u"0B1220"}, {u"F7F3EA"}, {u"1A1814"}, {u"FFFFFF"}, {u"07161C"}}},
    // codeBackground
    {{{u"E8ECF4"}, {u"000000", 0.55}, {u"E8DFCE"}, {u"000000", 0.55}, {u"D5E8F0"}, {u"000000", 0.55}}},
    // codeForeground
    {{{u"121826"}, {u"C9D4EA"}, {u"2A2418"}, {u"E4DCC8"}, {u"0F2A36"}, {u"C5E4EC"}}},
    // drawerBackground
    {{{u"EEF2F8"}, {u"070B14"}, {u"F3EEE3"}, {u"12100C"}, {u"EEF6FA"}, {u"041014"}}},
    // drawerForeground
    {{{u"121826"}, {u"E6ECF8"}, {u"2A2418"}, {u"F0E8D8"}, {u"0F2A36"}, {u"DDF2F6"}}},
    // drawerAccent
    {{{u"5B8DEF"}, {u"7AA7FF"}, {u"3F6F5B"}, {u"7DB89A"}, {u"0E7C86"}, {u"3EC6D2"}}},
    // secondaryLabel
    {{{u"5A6578"}, {u"FFFFFF", 0.48}, {u"6B6254"}, {u"FFFFFF", 0.48}, {u"4A6B78"}, {u"FFFFFF", 0.48}}},
    // separator
    {{{u"1B2436", 0.12}, {u"FFFFFF", 0.1}, {u"2A2418", 0.12}, {u"FFFFFF", 0.1}, {u"0F2A36", 0.12}, {u"FFFFFF", 0.1}}},
    // chipFill
    {{{u"3D5A80", 0.12}, {u"FFFFFF", 0.08}, {u"2A2418", 0.08}, {u"FFFFFF", 0.08}, {u"0E7C86", 0.1}, {u"FFFFFF", 0.08}}},
}};

// Column numbers of presetSwatches, 0 to 5, in the order its rows are written. The enumeration is
// unscoped so that a name converts to the index paletteFrom takes. Reordering either side alone
// would swap colours between presets without a compile error.
enum PresetColumn { midnightLight, midnightDark, paperLight, paperDark, oceanLight, oceanDark };

// Builds the palette in one column by using each role's numeric value as the row. For example,
// accent is role 9, so presetSwatches with paperDark (3) reads row 9, column 3 and gives 7DB89A,
// while defaultSwatches with column 1 gives E7B438. The column must be below Columns, as the index
// is not checked.
template <std::size_t Columns>
ThemePalette paletteFrom(const std::array<std::array<Swatch, Columns>, themeRoleCount>& rows, std::size_t column)
{
    ThemePalette palette;
    for (ThemeRole role : allThemeRoles) {
        const Swatch& swatch = rows[static_cast<std::size_t>(role)][column];
        // Colours go straight into the map. The palette's operator[] may call quorspanLight, which
        // must not be entered again while its own static palette is still being built here.
        palette.colors.insert(rawValue(role), ThemeColor::fromHex(QStringView(swatch.hex), swatch.alpha));
    }
    return palette;
}

// The palettes and the background are taken by value and moved on, so a caller may pass a
// temporary without a copy or a shared default palette, which is copied and stays intact.
AppTheme presetTheme(ThemePresetID id, ThemePalette light, ThemePalette dark, ChatBackgroundConfig background)
{
    return AppTheme{1, id, displayName(id), std::move(light), std::move(dark), std::move(background)};
}
} // namespace

const ThemePalette& ThemePresets::quorspanLight()
{
    // Initialised once even when several threads arrive together. Callers get a reference to the
    // shared object, which stays valid until program exit.
    static const ThemePalette palette = paletteFrom(defaultSwatches, 0);
    return palette;
}

const ThemePalette& ThemePresets::quorspanDark()
{
    static const ThemePalette palette = paletteFrom(defaultSwatches, 1);
    return palette;
}

AppTheme ThemePresets::midnight()
{
    return presetTheme(ThemePresetID::midnight, paletteFrom(presetSwatches, midnightLight),
                       paletteFrom(presetSwatches, midnightDark), ChatBackgroundConfig::none());
}

AppTheme ThemePresets::paper()
{
    return presetTheme(ThemePresetID::paper, paletteFrom(presetSwatches, paperLight),
                       paletteFrom(presetSwatches, paperDark), ChatBackgroundConfig::none());
}

AppTheme ThemePresets::ocean()
{
    // The values are positional and must follow the field order of ChatBackgroundConfig. Ocean is
    // the one preset here with its own background; the others pass none(). The first and last
    // colours repeat the accent and chatBackground of Ocean's light palette, so a change there
    // probably belongs here too.
    const ChatBackgroundConfig gradient{
        ChatBackgroundKind::gradient,
        ThemeColor::fromHex(u"0E7C86", 1),
        ThemeColor::fromHex(u"D7F1F5", 1),
        ThemeColor::fromHex(u"F2F8FB", 1),
        std::nullopt,
        ThemeImageTransform::identity(),
        ChatReadabilityMode::automatic,
    };
    return presetTheme(ThemePresetID::ocean, paletteFrom(presetSwatches, oceanLight),
                       paletteFrom(presetSwatches, oceanDark), gradient);
}

AppTheme ThemePresets::theme(ThemePresetID id)
{
    switch (id) {
    case ThemePresetID::midnight: return midnight();
    case ThemePresetID::paper: return paper();
    case ThemePresetID::ocean: return ocean();
    // Both ids leave the switch and share the default theme below, as would a value outside the
    // enumeration. The result carries the id quorspan, so asking for custom does not give back a
    // theme marked custom.
    case ThemePresetID::quorspan:
    case ThemePresetID::custom: break;
    }
    return presetTheme(ThemePresetID::quorspan, quorspanLight(), quorspanDark(), ChatBackgroundConfig::none());
}

ThemePresets::AccentPair ThemePresets::accentColors(QStringView legacyAccent)
{
    struct Row {
        const char16_t* name;
        const char16_t* light;
        const char16_t* dark;
    };
    static constexpr Row rows[] = {
        {u"teal", u"0E837C", u"1AA39A"},
        {u"cobalt", u"2F4FC0", u"3E63DD"},
        {u"emerald", u"16A06A", u"46D39A"},
        {u"slate", u"47586A", u"5E7387"},
    };
    // The comparison is exact, so "Teal" or an empty name matches no row and falls through to the
    // last pair. A new name needs just a row here, with its light colour before its dark one.
    for (const Row& row : rows) {
        if (legacyAccent == QStringView(row.name))
            return {ThemeColor::fromHex(row.light, 1), ThemeColor::fromHex(row.dark, 1)};
    }
    return {ThemeColor::fromHex(u"1F6FA8", 1), ThemeColor::fromHex(u"4AA3DE", 1)}; // "sky"
}
