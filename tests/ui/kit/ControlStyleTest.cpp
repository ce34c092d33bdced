#include "theme/ContrastEngine.h"
#include "theme/ResolvedTheme.h"
#include "theme/Theme.h"
#include "theme/ThemePresets.h"
#include "ui/kit/ControlStyle.h"
#include "ui/kit/FocusReveal.h"

#include <gtest/gtest.h>

namespace {
ThemeColor hex(const char* text) { return ThemeColor::fromHex(QString::fromLatin1(text), 1); }
double ratio(ThemeColor foreground, ThemeColor background) { return ContrastEngine::evaluate(foreground, background).ratio; }
}

// The least scroll that shows a focused control: none while it is in view, its end at the view's
// end when it lies below, its start at the view's start when above or taller than the view, and
// never past the content's ends.
TEST(FocusReveal, scrollsTheLeastDistanceThatShowsTheItem)
{
    struct Case {
        const char* name;
        double position, itemStart, itemEnd, expected;
    };
    // A view 200 high over content 0 ... 1000 (positions 0 ... 800), margin 10.
    const Case cases[] = {
        {"in view", 0, 50, 100, 0},
        {"below", 0, 300, 340, 150},
        {"above", 500, 100, 140, 90},
        {"taller than the view", 0, 400, 700, 390},
        {"near the start", 300, 5, 30, 0},
        {"near the end", 0, 960, 1000, 800},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(FocusReveal::positionShowing(c.position, 200, 0, 800, c.itemStart, c.itemEnd, 10), c.expected)
            << c.name;
}

// A theme colour that reads already is kept; one that falls short moves just far enough, keeping
// its hue's direction: darker on light, lighter on dark.
TEST(ControlStyle, readableOnKeepsWhatReadsAndMovesWhatDoesNot)
{
    const ThemeColor white = hex("#FFFFFF");
    const ThemeColor night = hex("#1C1C1E");
    EXPECT_EQ(ControlStyle::readableOn(hex("#1D1D1F"), white), hex("#1D1D1F"));
    for (const ThemeColor background : {white, night, hex("#F5C518"), hex("#8E8E93"), hex("#FFD60A")}) {
        for (const ThemeColor colour : {hex("#FF3B30"), hex("#F5C518"), hex("#FFFFFF"), hex("#000000"), hex("#0A84FF")}) {
            const ThemeColor readable = ControlStyle::readableOn(colour, background);
            EXPECT_GE(ratio(readable, background), ControlStyle::textContrast)
                << colour.hexString().toStdString() << " on " << background.hexString().toStdString();
        }
    }
    const ThemeColor onWhite = ControlStyle::readableOn(hex("#F5C518"), white);
    EXPECT_LT(onWhite.relativeLuminance(), hex("#F5C518").relativeLuminance());
    const ThemeColor onNight = ControlStyle::readableOn(hex("#3A3A3C"), night);
    EXPECT_GT(onNight.relativeLuminance(), hex("#3A3A3C").relativeLuminance());
}

// Every button kind and the switch of every preset, in light and dark, read on their surface; a
// disabled control is dimmed, an enabled one never.
TEST(ControlStyle, everyPresetsControlsReachTheirContrast)
{
    using ControlStyle::ButtonKind;
    for (const ThemePresetID preset : allThemePresetIDs) {
        for (const bool dark : {false, true}) {
            const ResolvedTheme theme = ResolvedTheme::build(ThemePresets::theme(preset), dark, false, false);
            const ControlStyle::ButtonTheme buttonTheme{theme.chatBackground,
                                                        Theme::primaryText().resolved(dark),
                                                        theme.chipFill,
                                                        Theme::primaryActionFill().resolved(dark),
                                                        Theme::primaryActionForeground().resolved(dark),
                                                        Theme::danger().resolved(dark)};
            for (const ButtonKind kind : {ButtonKind::plain, ButtonKind::prominent, ButtonKind::destructive}) {
                for (const bool flat : {false, true}) {
                    const auto colours = ControlStyle::button(kind, flat, true, false, buttonTheme);
                    const ThemeColor under = colours.hasFill ? colours.fill : theme.chatBackground;
                    EXPECT_GE(ratio(colours.text, under), ControlStyle::textContrast)
                        << rawValue(preset).toStdString() << (dark ? " dark" : " light") << " kind " << int(kind);
                    EXPECT_EQ(colours.opacity, 1);
                    EXPECT_LT(ControlStyle::button(kind, flat, false, false, buttonTheme).opacity, 0.6);
                }
            }
            const auto on = ControlStyle::toggle(true, true, false, theme.accent, theme.chatBackground, theme.secondaryLabel);
            EXPECT_GE(ratio(on.track, theme.chatBackground), ControlStyle::partContrast) << rawValue(preset).toStdString();
        }
    }
}

// A label on a filled shape (a list badge, a chip, a capsule button, a swipe action) reads at body
// contrast on its fill in every preset, light and dark: the theme's own label colour while it
// reads there, else the pole that does, whatever the fill.
TEST(ControlStyle, labelsOnFillsReadInEveryPreset)
{
    const ThemeColor white = hex("#FFFFFF");
    for (const ThemePresetID preset : allThemePresetIDs) {
        for (const bool dark : {false, true}) {
            const AppTheme appTheme = ThemePresets::theme(preset);
            const ThemePalette& palette = dark ? appTheme.dark : appTheme.light;
            const ResolvedTheme theme = ResolvedTheme::build(appTheme, dark, false, false);
            const ThemeColor fills[] = {theme.accent, palette[ThemeRole::accent], theme.drawerAccent,
                                        Theme::danger().resolved(dark), Theme::primaryActionFill().resolved(dark)};
            for (const ThemeColor fill : fills) {
                for (const ThemeColor preferred : {theme.accentOnAccent, palette[ThemeRole::accentOnAccent], white}) {
                    const ThemeColor label = ControlStyle::labelOn(fill, preferred);
                    EXPECT_GE(ratio(label, fill), ControlStyle::textContrast)
                        << rawValue(preset).toStdString() << (dark ? " dark " : " light ")
                        << preferred.hexString().toStdString() << " on " << fill.hexString().toStdString();
                    if (ratio(preferred, fill) >= ControlStyle::textContrast) {
                        EXPECT_EQ(label, preferred);
                    }
                }
            }
        }
    }
    // Any fill at all: one of the poles always reads.
    for (int grey = 0; grey <= 255; grey += 5) {
        const ThemeColor fill(grey / 255.0, grey / 255.0, grey / 255.0, 1);
        EXPECT_GE(ratio(ControlStyle::labelOn(fill), fill), ControlStyle::textContrast) << grey;
    }
}
