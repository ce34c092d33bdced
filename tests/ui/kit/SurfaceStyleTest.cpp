/*
 * Checks surfaceStyle against rules restated here, over the combinations of variant, dark or
 * light, reduced transparency and tint. The table test works out the expected fill, border,
 * highlight and shadow for each combination from a theme whose roles all differ in colour. Its
 * helpers hold the fill rules: which variants accept a tint, and which theme colour the others
 * fall back to. A second test pins selected results to literal numbers, so a mistake shared by the
 * helpers and the real function would still show.
 */
#include "KitTestColors.h"
#include "ui/kit/SurfaceStyle.h"

#include <QSet>
#include <string>

using KitTest::expectColor;
using KitTest::times;

namespace {
// Transparent is a tint that is present with alpha 0, which must behave differently from having no
// tint at all.
enum class TintCase { absent, opaque, transparent };

// The fill each variant takes from the theme when no tint applies.
ThemeColor untintedFill(QuorSurfaceVariant variant, bool dark, const ResolvedTheme& theme)
{
    switch (variant) {
    case QuorSurfaceVariant::canvas:
        return {0, 0, 0, 0};
    case QuorSurfaceVariant::sidebar:
        return theme.drawerBackground;
    case QuorSurfaceVariant::flat:
    case QuorSurfaceVariant::interactive:
    case QuorSurfaceVariant::callout:
        return theme.chipFill;
    case QuorSurfaceVariant::raised:
    case QuorSurfaceVariant::floating:
        return theme.composerBackground;
    case QuorSurfaceVariant::selected:
        // The accent is weakened through its alpha: an opaque accent ends at 0.18 in dark and 0.12
        // in light.
        return times(theme.accent, dark ? 0.18 : 0.12);
    }
    // Reached only by a value that no case handles; without it such a value would run off the end
    // of the function.
    return {};
}

bool takesTint(QuorSurfaceVariant variant)
{
    // The remaining variants ignore a tint and keep their theme fill.
    return variant == QuorSurfaceVariant::interactive || variant == QuorSurfaceVariant::selected
           || variant == QuorSurfaceVariant::callout;
}
}

TEST(SurfaceStyle, TableOverVariantsAppearancesTransparencyAndTints)
{
    const ResolvedTheme theme = KitTest::distinctTheme();
    QSet<ThemeColor> distinct;
    for (ThemeRole role : allThemeRoles)
        distinct.insert(theme.color(role));
    // If two roles shared a colour, a style that took the wrong role could still pass the
    // comparisons below.
    ASSERT_EQ(distinct.size(), 19);

    const ThemeColor opaqueTint(0.9, 0.1, 0.3, 1);
    const ThemeColor transparentTint(0.9, 0.1, 0.3, 0);
    for (QuorSurfaceVariant variant : allQuorSurfaceVariants) {
        for (bool dark : {false, true}) {
            for (bool rt : {false, true}) {
                for (TintCase tintCase : {TintCase::absent, TintCase::opaque, TintCase::transparent}) {
                    std::optional<ThemeColor> tint;
                    if (tintCase == TintCase::opaque)
                        tint = opaqueTint;
                    if (tintCase == TintCase::transparent)
                        tint = transparentTint;
                    const std::string where = "variant " + std::to_string(int(variant)) + " dark " + std::to_string(dark)
                                              + " rt " + std::to_string(rt) + " tint " + std::to_string(int(tintCase));
                    const SurfaceStyle style = surfaceStyle(variant, tint, dark, rt, theme);

                    // A tint counts as soon as the optional holds one, even with alpha 0, so the
                    // transparent case expects an invisible fill and not the theme's.
                    const ThemeColor fill = takesTint(variant) && tint ? *tint : untintedFill(variant, dark, theme);
                    expectColor(style.fill, fill, where);

                    // Canvas draws nothing of its own. The loop moves on here because the checks
                    // below read a border that canvas does not have.
                    if (variant == QuorSurfaceVariant::canvas) {
                        EXPECT_FALSE(style.border) << where;
                        EXPECT_FALSE(style.highlight) << where;
                        EXPECT_EQ(style.shadow.color.a, 0) << where;
                        continue;
                    }
                    ASSERT_TRUE(style.border) << where;
                    // The border ignores the tint: a tinted selected surface still gets its border
                    // from the accent. Reduced transparency raises the separator border from 0.86
                    // to full strength but leaves the accent one alone.
                    if (variant == QuorSurfaceVariant::selected)
                        expectColor(*style.border, times(theme.accent, dark ? 0.34 : 0.30), where);
                    else
                        expectColor(*style.border, times(theme.separator, rt ? 1.0 : 0.86), where);

                    // The highlight is a translucent white, so reduced transparency removes it
                    // entirely.
                    if (rt) {
                        EXPECT_FALSE(style.highlight) << where;
                    } else {
                        ASSERT_TRUE(style.highlight) << where;
                        expectColor(*style.highlight, ThemeColor(1, 1, 1, dark ? 0.09 : 0.72), where);
                    }

                    // Only raised and floating surfaces cast a shadow, and its strength depends on
                    // the appearance, not on reduced transparency.
                    const ThemeColor shadowBlack(0, 0, 0, dark ? 0.22 : 0.055);
                    if (variant == QuorSurfaceVariant::raised) {
                        EXPECT_EQ(style.shadow, (SurfaceShadow{shadowBlack, 14, 4})) << where;
                    } else if (variant == QuorSurfaceVariant::floating) {
                        EXPECT_EQ(style.shadow, (SurfaceShadow{shadowBlack, 18, 8})) << where;
                    } else {
                        EXPECT_EQ(style.shadow.color.a, 0) << where;
                        EXPECT_EQ(style.shadow.radius, 0) << where;
                    }
                }
            }
        }
    }
}

TEST(SurfaceStyle, SelectedUntintedUsesAccentStrengthsAndTransparentTintStaysTransparent)
{
    ResolvedTheme theme = KitTest::distinctTheme();
    theme.accent = ThemeColor(0.8, 0.6, 0.1, 1);
    expectColor(surfaceStyle(QuorSurfaceVariant::selected, std::nullopt, false, false, theme).fill,
                ThemeColor(0.8, 0.6, 0.1, 0.12));
    expectColor(surfaceStyle(QuorSurfaceVariant::selected, std::nullopt, true, true, theme).fill,
                ThemeColor(0.8, 0.6, 0.1, 0.18));
    // Reduced transparency is on here, yet the border keeps 0.34 of the accent and is not made
    // opaque.
    expectColor(*surfaceStyle(QuorSurfaceVariant::selected, std::nullopt, true, true, theme).border,
                ThemeColor(0.8, 0.6, 0.1, 0.34));
    // A transparent tint is a tint: not the chip fill.
    EXPECT_EQ(surfaceStyle(QuorSurfaceVariant::interactive, ThemeColor(1, 0, 0, 0), false, false, theme).fill.a, 0);
    // An opaque separator under reduce transparency stays opaque, never above 1.
    theme.separator.a = 1;
    // The separator's alpha of 1 is multiplied by 1.0 here; without reduced transparency the
    // result would be 0.86.
    EXPECT_EQ(surfaceStyle(QuorSurfaceVariant::flat, std::nullopt, false, true, theme).border->a, 1);
}
