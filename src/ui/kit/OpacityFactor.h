#pragma once

#include "theme/ThemeColor.h"

#include <algorithm>

// "colour × factor" in the kit's tables: the opacity is multiplied and never passes 1, so a
// stronger variant of an opaque colour stays that colour instead of an out-of-range value.
inline ThemeColor withOpacityFactor(ThemeColor colour, double factor)
{
    colour.a = std::clamp(colour.a * factor, 0.0, 1.0);
    return colour;
}

inline constexpr ThemeColor clearColour() { return {0, 0, 0, 0}; }
inline constexpr ThemeColor whiteColour(double alpha) { return {1, 1, 1, alpha}; }
inline constexpr ThemeColor blackColour(double alpha) { return {0, 0, 0, alpha}; }
