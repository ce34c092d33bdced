#pragma once

#include "theme/AppTheme.h"
#include "theme/Color.h"
#include "theme/ThemeRole.h"

// The theme on screen, for code that has no resolved theme at hand (brand tiles, list screens).
// The theme manager writes it; any thread may read it. A colour read here captures the theme
// at the moment of the call: it follows later light/dark switches but not later theme changes,
// and it carries none of the resolved theme's contrast or transparency adjustments.
class ThemeRuntime {
public:
    ThemeRuntime() = delete;

    // Replaces the active theme; until the first call it is the default theme.
    static void update(const AppTheme& theme);

    // The active theme's light and dark colour for the role.
    static Color color(ThemeRole role);
    // `role` composited over `base`, per appearance.
    static Color layered(ThemeRole role, ThemeRole base);
};
