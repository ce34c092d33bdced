/*
 * Tables of inputs and expected values pin what glassBarStyle, titlebarGlassStyle and
 * toolbarButtonStyle return. Expected colours are built with KitTest::times, which scales alpha
 * alone and caps it at 1, and are compared channel by channel through expectColor. The inputs are
 * translucent, so a dropped or doubled opacity factor shows up as a wrong alpha in the named row.
 */
#include "KitTestColors.h"
#include "ui/kit/GlassBarStyle.h"
#include "ui/kit/ToolbarButtonStyle.h"

using KitTest::expectColor;
using KitTest::times;

TEST(GlassBarStyle, BarAndTitleBarUnderEveryTransparencyAndAppearance)
{
    const ThemeColor tint(0.2, 0.4, 0.6, 0.8);
    const ThemeColor separator(0.1, 0.1, 0.1, 0.5);
    // Scales the tint only while transparency is allowed: the bar's tint alpha is 0.8 * 0.6 = 0.48
    // and the title bar's 0.8 * 0.6 * 0.42 = 0.2016, but with reduced transparency both keep the
    // full 0.8.
    const double tintOpacity = 0.6;

    struct Case {
        const char* name;
        GlassBarStyle style;
        bool hasMaterial;
        double materialOpacity;
        ThemeColor tint;
        std::optional<ThemeColor> highlight;
        ThemeColor hairline;
    };
    const Case cases[] = {
        {"bar", glassBarStyle(tint, separator, tintOpacity, false), true, 1, times(tint, 0.6), std::nullopt,
         times(separator, 0.72)},
        {"bar, reduce transparency", glassBarStyle(tint, separator, tintOpacity, true), false, 0, tint, std::nullopt,
         times(separator, 0.9)},
        {"title bar light", titlebarGlassStyle(tint, separator, tintOpacity, false, false), true, 1,
         times(tint, 0.6 * 0.42), ThemeColor(1, 1, 1, 0.10), times(separator, 0.34)},
        {"title bar dark", titlebarGlassStyle(tint, separator, tintOpacity, false, true), true, 1,
         times(tint, 0.6 * 0.42), ThemeColor(1, 1, 1, 0.05), times(separator, 0.34)},
        // The material stays in the tree, invisible.
        {"title bar, reduce transparency", titlebarGlassStyle(tint, separator, tintOpacity, true, true), true, 0, tint,
         std::nullopt, times(separator, 0.75)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.style.hasMaterial, c.hasMaterial) << c.name;
        EXPECT_EQ(c.style.materialOpacity, c.materialOpacity) << c.name;
        expectColor(c.style.tint, c.tint, c.name);
        EXPECT_EQ(c.style.highlight.has_value(), c.highlight.has_value()) << c.name;
        // A failed EXPECT above does not end the test, so both sides are checked before either
        // optional is dereferenced.
        if (c.highlight && c.style.highlight)
            expectColor(*c.style.highlight, *c.highlight, c.name);
        expectColor(c.style.hairline, c.hairline, c.name);
    }
}

TEST(ToolbarButtonStyle, PressedHoveredAndIdle)
{
    ResolvedTheme theme = KitTest::distinctTheme();
    struct Case {
        bool pressed;
        bool hovered;
        ThemeColor fill;
        ThemeColor border;
        double scale;
    };
    // Pressed wins over hovered: the first two rows expect the same style. Hovering alone
    // strengthens the border but leaves the chip fill unscaled.
    const Case cases[] = {
        {true, true, times(theme.chipFill, 1.55), times(theme.separator, 0.95), 0.97},
        {true, false, times(theme.chipFill, 1.55), times(theme.separator, 0.95), 0.97},
        {false, true, theme.chipFill, times(theme.separator, 0.95), 1},
        {false, false, ThemeColor(0, 0, 0, 0), times(theme.separator, 0.45), 1},
    };
    for (const Case& c : cases) {
        const std::string where = "pressed " + std::to_string(c.pressed) + " hovered " + std::to_string(c.hovered);
        const ToolbarButtonStyle style = toolbarButtonStyle(c.pressed, c.hovered, theme);
        expectColor(style.fill, c.fill, where);
        expectColor(style.border, c.border, where);
        EXPECT_EQ(style.scale, c.scale) << where;
    }

    // A stronger opaque chip fill stays opaque rather than leaving the range.
    theme.chipFill.a = 1;
    // Uncapped, the pressed factor would give 1 * 1.55 = 1.55 here.
    EXPECT_EQ(toolbarButtonStyle(true, false, theme).fill.a, 1);
}
