#pragma once

#include "theme/ThemeRole.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The theme roles as a QML enumeration, in the C++ order: `ThemeRole.Accent`. QML reaches only
// enumeration keys that start with a capital, so the keys are the role names capitalised.
namespace QuorThemeRole {
Q_NAMESPACE
QML_NAMED_ELEMENT(ThemeRole)

enum Role {
    ChatBackground,
    ToolbarBackground,
    ToolbarForeground,
    UserBubbleBackground,
    UserBubbleForeground,
    AssistantBubbleBackground,
    AssistantBubbleForeground,
    ComposerBackground,
    ComposerForeground,
    Accent,
    AccentOnAccent,
    CodeBackground,
    CodeForeground,
    DrawerBackground,
    DrawerForeground,
    DrawerAccent,
    SecondaryLabel,
    Separator,
    ChipFill,
};
Q_ENUM_NS(Role)

// No role for a number that names none.
inline std::optional<ThemeRole> toThemeRole(int role)
{
    if (role < 0 || role >= int(themeRoleCount))
        return std::nullopt;
    return allThemeRoles[std::size_t(role)];
}
}
