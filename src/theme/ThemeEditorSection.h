#pragma once

#include <QString>
#include <array>

// The groups under which the theme studio lists the colour roles, in display order.
enum class ThemeEditorSection { surfaces, messages, composer, code, drawer, chrome };

inline constexpr std::array<ThemeEditorSection, 6> allThemeEditorSections{
    ThemeEditorSection::surfaces, ThemeEditorSection::messages, ThemeEditorSection::composer,
    ThemeEditorSection::code,     ThemeEditorSection::drawer,   ThemeEditorSection::chrome,
};

QString rawValue(ThemeEditorSection section);
QString title(ThemeEditorSection section);
