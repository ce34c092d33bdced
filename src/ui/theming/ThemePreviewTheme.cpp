/*
 * Converts one palette of a theme to Qt colours role by role and hands them, with the background
 * and photo, to a resolved theme the caller owns.
 */
#include "ui/theming/ThemePreviewTheme.h"

#include "ui/kit/QuorResolvedTheme.h"

void ThemePreviewTheme::show(QuorResolvedTheme& target, const AppTheme& theme, bool dark, const QUrl& backgroundImage)
{
    const ThemePalette& palette = dark ? theme.dark : theme.light;
    QuorRoleColors::Colors colors;
    for (std::size_t i = 0; i < themeRoleCount; ++i)
        colors[i] = QuorRoleColors::toQColor(palette[allThemeRoles[i]]);
    target.setColors(colors);
    target.setBackground(theme.background);
    target.setBackgroundImageUrl(backgroundImage);
    target.setFlags(false, false);
}
