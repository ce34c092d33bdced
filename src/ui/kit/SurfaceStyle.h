#pragma once

#include "theme/ResolvedTheme.h"
#include "theme/ThemeColor.h"
#include "ui/kit/QuorSurfaceVariant.h"

#include <optional>

// A drop shadow under a card; a clear colour with radius 0 means none.
struct SurfaceShadow {
    ThemeColor color;
    double radius = 0;
    double offsetY = 0;

    friend constexpr bool operator==(const SurfaceShadow&, const SurfaceShadow&) = default;
};

// Everything a surface draws besides its content. `highlight` is the top colour of the inner
// ring's gradient (its bottom is the same white, fully clear).
struct SurfaceStyle {
    ThemeColor fill;
    std::optional<ThemeColor> border;
    std::optional<ThemeColor> highlight;
    SurfaceShadow shadow;

    static constexpr double borderWidth = 0.75;
    static constexpr double highlightWidth = 0.55;

    friend constexpr bool operator==(const SurfaceStyle&, const SurfaceStyle&) = default;
};

// The card of `variant` under the given appearance. A given `tint` is used exactly as passed
// (a transparent tint fills with nothing); an absent one falls back to the variant's own fill.
SurfaceStyle surfaceStyle(QuorSurfaceVariant variant, std::optional<ThemeColor> tint, bool dark, bool reduceTransparency,
                          const ResolvedTheme& theme);
