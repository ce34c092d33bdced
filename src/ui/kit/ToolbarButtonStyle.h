/*
 * Describes how a toolbar button looks in one pointer state: the colours and scale vary with the
 * state, while size, corner radius, border width and animation time are fixed.
 */
#pragma once

#include "theme/ResolvedTheme.h"
#include "theme/ThemeColor.h"

// The square toolbar icon button in one pointer state.
struct ToolbarButtonStyle {
    ThemeColor fill;
    ThemeColor border;
    double scale = 1;

    static constexpr double side = 32;
    static constexpr double cornerRadius = 9;
    static constexpr double borderWidth = 0.7;
    static constexpr int animationMs = 120;

    friend constexpr bool operator==(const ToolbarButtonStyle&, const ToolbarButtonStyle&) = default;
};

ToolbarButtonStyle toolbarButtonStyle(bool pressed, bool hovered, const ResolvedTheme& theme);
