/*
 * Declares the colour roles and the means to count, list and name them. A role's numeric value is
 * also its row in the colour and name tables, so the order here binds those tables as well.
 */
#pragma once

#include "theme/ThemeEditorSection.h"

#include <QString>
#include <QStringView>
#include <array>
#include <optional>

// The nineteen colour roles of a theme. The raw value (the case name) keys palettes in the theme
// file, so the names must never change.
enum class ThemeRole {
    // The first role has the value 0 and the rest count up from it. Inserting or moving one shifts
    // each later role to another table row.
    chatBackground,
    toolbarBackground,
    toolbarForeground,
    userBubbleBackground,
    userBubbleForeground,
    assistantBubbleBackground,
    assistantBubbleForeground,
    composerBackground,
    composerForeground,
    accent,
    accentOnAccent,
    codeBackground,
    codeForeground,
    drawerBackground,
    drawerForeground,
    drawerAccent,
    secondaryLabel,
    separator,
    chipFill,
};

// Sizes the tables indexed by role, so it must grow with the enumeration.
inline constexpr std::size_t themeRoleCount = 19;

// Loops over roles use this list. A role left out would still compile, and the spare last entry
// would become value 0, chatBackground.
inline constexpr std::array<ThemeRole, themeRoleCount> allThemeRoles{
    ThemeRole::chatBackground,       ThemeRole::toolbarBackground,
    ThemeRole::toolbarForeground,    ThemeRole::userBubbleBackground,
    ThemeRole::userBubbleForeground, ThemeRole::assistantBubbleBackground,
    ThemeRole::assistantBubbleForeground, ThemeRole::composerBackground,
    ThemeRole::composerForeground,   ThemeRole::accent,
    ThemeRole::accentOnAccent,       ThemeRole::codeBackground,
    ThemeRole::codeForeground,       ThemeRole::drawerBackground,
    ThemeRole::drawerForeground,     ThemeRole::drawerAccent,
    ThemeRole::secondaryLabel,       ThemeRole::separator,
    ThemeRole::chipFill,
};

QString rawValue(ThemeRole role);
std::optional<ThemeRole> themeRoleFromRaw(QStringView raw);
QString displayName(ThemeRole role);
ThemeEditorSection section(ThemeRole role);
