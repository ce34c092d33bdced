#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>

// The appearance the user chose; stored under "themeMode" by its raw value (the case name).
enum class ThemeMode { system, light, dark };

inline constexpr std::array<ThemeMode, 3> allThemeModes{ThemeMode::system, ThemeMode::light, ThemeMode::dark};

QString rawValue(ThemeMode mode);
// No mode for a text that names none (exact, case-sensitive).
std::optional<ThemeMode> themeModeFromRaw(QStringView raw);

inline size_t qHash(ThemeMode mode, size_t seed = 0) noexcept
{
    return qHash(rawValue(mode), seed);
}
