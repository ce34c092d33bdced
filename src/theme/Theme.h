#pragma once

#include "theme/Color.h"
#include "theme/ThemeGradient.h"
#include "theme/ThemeSpring.h"

#include <QString>
#include <array>

// The fixed design tokens, and the colours derived from the theme on screen.
class Theme {
public:
    Theme() = delete;

    // Appearance-following token colours, created once on first use.
    static const Color& brandYellow();
    static const Color& brandYellowStrong();
    static const Color& brandYellowSoft();
    static const Color& brandYellowHighlight();
    static const Color& softPeriwinkle();
    static const Color& softSage();
    static const Color& warmCanvas();
    static const Color& secondaryWarmCanvas();
    static const Color& primaryText();
    static const Color& secondaryText();
    static const Color& primaryActionFill();
    static const Color& primaryActionForeground();
    static const Color& ok();
    static const Color& danger();

    static constexpr ThemeSpring snappy{0.24, 0.88, 0};

    // The accent names older versions stored; kept so they can still be read and written.
    enum class Accent { teal, sky, cobalt, emerald, slate };
    // Writes the accent's stored name under "accentColor" in the shared preference store.
    static void setAccent(Accent accent);

    // Read from the theme on screen at each call.
    static Color interactivePressed();
    static ThemeGradient brandGradient();
    struct ResponseAction {
        static Color foreground();
        static Color foregroundActive();
    };
};

inline constexpr std::array<Theme::Accent, 5> allThemeAccents{
    Theme::Accent::teal, Theme::Accent::sky, Theme::Accent::cobalt, Theme::Accent::emerald, Theme::Accent::slate,
};

QString rawValue(Theme::Accent accent);
