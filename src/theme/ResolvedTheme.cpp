/*
 * Turns a theme's light or dark palette into one final colour per role. build() takes each role
 * through an optional contrast boost and then an optional flattening, and stores the result
 * through a table of member pointers indexed by role. Both steps read their backgrounds from the
 * untouched palette, not from colours already resolved, so the order of the roles does not affect
 * the outcome.
 */
#include "theme/ResolvedTheme.h"

#include "theme/ContrastEngine.h"
#include "theme/ThemePresets.h"

#include <algorithm>
#include <optional>

namespace {
// Alpha from here up counts as opaque: such a colour is neither composited over another nor,
// outside the separator role, made more solid.
constexpr double opaqueFrom = 0.99;

// Sets alpha to 1 without compositing, so the channels keep their values apart from clamping.
ThemeColor opaque(ThemeColor c)
{
    return ThemeColor::clamped(c.r, c.g, c.b, 1);
}

// The background a foreground role is read against when contrast is boosted.
std::optional<ThemeRole> foregroundBase(ThemeRole role)
{
    switch (role) {
    case ThemeRole::toolbarForeground: return ThemeRole::toolbarBackground;
    case ThemeRole::userBubbleForeground: return ThemeRole::userBubbleBackground;
    case ThemeRole::assistantBubbleForeground: return ThemeRole::assistantBubbleBackground;
    case ThemeRole::composerForeground: return ThemeRole::composerBackground;
    case ThemeRole::codeForeground: return ThemeRole::codeBackground;
    case ThemeRole::drawerForeground: return ThemeRole::drawerBackground;
    case ThemeRole::secondaryLabel: return ThemeRole::chatBackground;
    default: return std::nullopt;
    }
}

// Keeps the colour's hue when it already reads at 4.5:1; otherwise white or near-black,
// preferring the one that matches the colour's own lightness.
ThemeColor boostForeground(ThemeColor colour, ThemeRole base, const ThemePalette& palette)
{
    // A translucent base is composited over the chat background first, because the text is seen
    // against that mix.
    ThemeColor background = palette[base];
    if (background.a < opaqueFrom)
        background = background.blended(palette[ThemeRole::chatBackground]);
    if (ContrastEngine::evaluate(colour, background).ratio >= 4.5)
        return opaque(colour);

    const ThemeColor white = ThemeColor::fromHex(u"FFFFFF", 1);
    const ThemeColor nearBlack = ThemeColor::fromHex(u"111111", 1);
    const double whiteRatio = ContrastEngine::evaluate(white, background).ratio;
    const double blackRatio = ContrastEngine::evaluate(nearBlack, background).ratio;
    // A light colour tries white first and a dark one near-black. If the preferred one misses
    // 4.5:1, the higher ratio wins, with white on a tie. Pale text on a white background, for
    // example, gets 1:1 from white and about 18.9:1 from near-black, so it turns near-black.
    if (colour.relativeLuminance() > 0.5) {
        if (whiteRatio >= 4.5)
            return white;
    } else if (blackRatio >= 4.5) {
        return nearBlack;
    }
    return blackRatio > whiteRatio ? nearBlack : white;
}

ThemeColor boostContrast(ThemeColor colour, ThemeRole role, const ThemePalette& palette)
{
    if (role == ThemeRole::accent || role == ThemeRole::drawerAccent) {
        // The drawer accent is measured against the chat background too.
        return ContrastEngine::recommendedAccent(colour, palette[ThemeRole::chatBackground]);
    }
    ThemeColor result = colour;
    if (const std::optional<ThemeRole> base = foregroundBase(role)) {
        result = boostForeground(colour, *base, palette);
    } else if (role == ThemeRole::separator) {
        // Raised whatever its alpha and capped at 1: 0.1 becomes 0.35, and 0.9 becomes 1.
        result.a = std::min(result.a + 0.25, 1.0);
    } else if (result.a < opaqueFrom) {
        // Roles with no rule of their own, such as the backgrounds, become more solid but keep
        // their hue: alpha 0.5 becomes 0.7.
        result.a = std::min(result.a + 0.2, 1.0);
    }
    return ThemeColor::clamped(result.r, result.g, result.b, result.a);
}

// The two background roles are their own base. Blending such a colour over its opaque self gives
// back the same channels, so flattening only makes it solid.
ThemeRole flatteningBase(ThemeRole role)
{
    const bool inDrawer = role == ThemeRole::drawerBackground || role == ThemeRole::drawerForeground
        || role == ThemeRole::drawerAccent;
    return inDrawer ? ThemeRole::drawerBackground : ThemeRole::chatBackground;
}
} // namespace

// Entries must stand in the order of ThemeRole's values, which serve as indices; a swapped pair
// would compile and silently exchange two colours.
const std::array<ThemeColor ResolvedTheme::*, themeRoleCount> ResolvedTheme::roleFields{
    &ResolvedTheme::chatBackground,       &ResolvedTheme::toolbarBackground,
    &ResolvedTheme::toolbarForeground,    &ResolvedTheme::userBubbleBackground,
    &ResolvedTheme::userBubbleForeground, &ResolvedTheme::assistantBubbleBackground,
    &ResolvedTheme::assistantBubbleForeground, &ResolvedTheme::composerBackground,
    &ResolvedTheme::composerForeground,   &ResolvedTheme::accent,
    &ResolvedTheme::accentOnAccent,       &ResolvedTheme::codeBackground,
    &ResolvedTheme::codeForeground,       &ResolvedTheme::drawerBackground,
    &ResolvedTheme::drawerForeground,     &ResolvedTheme::drawerAccent,
    &ResolvedTheme::secondaryLabel,       &ResolvedTheme::separator,
    &ResolvedTheme::chipFill,
};

ThemeColor ResolvedTheme::color(ThemeRole role) const
{
    return this->*roleFields[static_cast<std::size_t>(role)];
}

void ResolvedTheme::setColor(ThemeRole role, ThemeColor colour)
{
    this->*roleFields[static_cast<std::size_t>(role)] = colour;
}

ResolvedTheme ResolvedTheme::build(const AppTheme& theme, bool dark, bool increaseContrast, bool reduceTransparency,
                                   const QVariant& backgroundImage)
{
    const ThemePalette& palette = dark ? theme.dark : theme.light;
    ResolvedTheme resolved;
    for (ThemeRole role : allThemeRoles) {
        ThemeColor colour = palette[role];
        if (increaseContrast)
            colour = boostContrast(colour, role, palette);
        // Tested after the boost, which may already have made the colour opaque: 0.85 is raised to
        // 1 and skips this step, while 0.5 reaches 0.7 and is still flattened.
        if (reduceTransparency && colour.a < opaqueFrom) {
            const ThemeColor base = opaque(palette[flatteningBase(role)]);
            colour = opaque(colour.blended(base));
        }
        resolved.setColor(role, colour);
    }
    resolved.backgroundConfig = theme.background;
    resolved.backgroundImage = backgroundImage;
    resolved.increaseContrast = increaseContrast;
    resolved.reduceTransparency = reduceTransparency;
    return resolved;
}

// Built once on first use and shared from then on, so later theme changes do not reach it.
const ResolvedTheme& ResolvedTheme::fallback()
{
    // The default theme: the default light palette and the background without colour or picture.
    static const ResolvedTheme theme = build(ThemePresets::theme(ThemePresetID::quorspan), false, false, false);
    return theme;
}
