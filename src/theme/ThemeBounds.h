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
// ... and in UTF-16 code units: one character may carry any number of combining marks, which are
// drawn stacked on it, so a name of a few characters could still cover a whole page. No name a
// person types averages four units a character (a family emoji takes 8, most letters 1).
inline constexpr int maxNameUnits = 800;
// The photo placements the background editor offers; a read placement is brought into them.
inline constexpr double minScale = 0.8;
inline constexpr double maxScale = 2.4;
inline constexpr double maxOffset = 1;

// Why a name read from a file cannot be kept: more than 200 characters, or more than 800 units;
// empty when it fits.
QString nameProblem(const QString& name);
} // namespace ThemeBounds
