/*
 * Gives each preset two texts: rawValue for storage and displayName for people. They differ only
 * in capitals today but must stay separate, since changing a raw value breaks stored themes while
 * a display name may be reworded.
 */
#include "theme/ThemePresetID.h"

QString rawValue(ThemePresetID id)
{
    switch (id) {
    case ThemePresetID::quorspan: return QStringLiteral("quorspan");
    case ThemePresetID::midnight: return QStringLiteral("midnight");
    case ThemePresetID::paper: return QStringLiteral("paper");
    case ThemePresetID::ocean: return QStringLiteral("ocean");
    case ThemePresetID::custom: return QStringLiteral("custom");
    }
    return {};
}

QString displayName(ThemePresetID id)
{
    switch (id) {
    case ThemePresetID::quorspan: return QStringLiteral("Quorspan");
    case ThemePresetID::midnight: return QStringLiteral("Midnight");
    case ThemePresetID::paper: return QStringLiteral("Paper");
    case ThemePresetID::ocean: return QStringLiteral("Ocean");
    case ThemePresetID::custom: return QStringLiteral("Custom");
    }
    return {};
}
