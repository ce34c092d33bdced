#pragma once

#include <QString>

// What a theme read from a file (the theme file, an imported theme) may hold. A crafted file is
// otherwise free to carry a name of millions of characters, which every text that shows it pays
// for on each frame, or a photo placement no editor could make. Colours are brought into 0...1
// as they are read (ThemeColor::fromJson).
namespace ThemeBounds {
// The longest theme name, in user-perceived characters: what a person would type. A longer one
// fails the read.
inline constexpr int maxNameLength = 200;
// The photo placements the background editor offers; a read placement is brought into them.
inline constexpr double minScale = 0.8;
inline constexpr double maxScale = 2.4;
inline constexpr double maxOffset = 1;

bool nameFits(const QString& name);
QString nameTooLongText();
} // namespace ThemeBounds
