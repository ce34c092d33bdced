#pragma once

#include "theme/ThemeColor.h"

#include <optional>

// What a glass bar or the title-bar glass draws. The material is in the tree at
// `materialOpacity` (a plain glass bar under reduce transparency has none at all); the tint is
// laid over it; `highlight` is the top colour of a white top-to-clear gradient; the hairline
// is 0.5 high on the caller's edge.
struct GlassBarStyle {
    bool hasMaterial = true;
    double materialOpacity = 1;
    ThemeColor tint;
    std::optional<ThemeColor> highlight;
    ThemeColor hairline;

    static constexpr double hairlineHeight = 0.5;
    // The glass under the title area stands in for a behind-window effect at this strength.
    static constexpr double behindWindowOpacity = 0.82;

    friend constexpr bool operator==(const GlassBarStyle&, const GlassBarStyle&) = default;
};

GlassBarStyle glassBarStyle(ThemeColor tint, ThemeColor separator, double tintOpacity, bool reduceTransparency);
GlassBarStyle titlebarGlassStyle(ThemeColor tint, ThemeColor separator, double tintOpacity, bool reduceTransparency,
                                 bool dark);
