#pragma once

#include "theme/ResolvedTheme.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace KitTest {
// A resolved theme whose nineteen roles are nineteen different translucent colours, so a rule
// that reads the wrong role, or forgets an opacity factor, shows.
inline ResolvedTheme distinctTheme()
{
    ResolvedTheme theme = ResolvedTheme::fallback();
    int i = 0;
    for (ThemeRole role : allThemeRoles) {
        theme.setColor(role, ThemeColor(i / 19.0, 1 - i / 19.0, (i % 5) / 4.0, 0.40 + i * 0.02));
        ++i;
    }
    return theme;
}

// "× factor" as the kit's tables mean it: capped at full opacity.
inline ThemeColor times(ThemeColor colour, double factor)
{
    colour.a = std::min(colour.a * factor, 1.0);
    return colour;
}

inline void expectColor(const ThemeColor& actual, const ThemeColor& expected, const std::string& where = {})
{
    EXPECT_NEAR(actual.r, expected.r, 1e-9) << where;
    EXPECT_NEAR(actual.g, expected.g, 1e-9) << where;
    EXPECT_NEAR(actual.b, expected.b, 1e-9) << where;
    EXPECT_NEAR(actual.a, expected.a, 1e-9) << where;
}
}
