#pragma once

#include <QString>
#include <array>

// Where a theme came from: one of the built-in presets, or `custom` once the user changed a
// colour. Stored in the theme file by its raw value (the case name).
enum class ThemePresetID { quorspan, midnight, paper, ocean, custom };

inline constexpr std::array<ThemePresetID, 5> allThemePresetIDs{
    ThemePresetID::quorspan, ThemePresetID::midnight, ThemePresetID::paper,
    ThemePresetID::ocean,    ThemePresetID::custom,
};

QString rawValue(ThemePresetID id);
QString displayName(ThemePresetID id);
