/*
 * Converts appearance modes to and from their stored text; a value outside the enumeration gives a
 * null string.
 */
#include "theme/ThemeMode.h"

#include "theme/ThemeJson.h"

QString rawValue(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::system: return QStringLiteral("system");
    case ThemeMode::light: return QStringLiteral("light");
    case ThemeMode::dark: return QStringLiteral("dark");
    }
    return {};
}

std::optional<ThemeMode> themeModeFromRaw(QStringView raw)
{
    return fromRawValue(allThemeModes, raw);
}
