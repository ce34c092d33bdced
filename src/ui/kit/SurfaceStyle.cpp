/*
 * Chooses the colours and shadow of a surface from its variant, the appearance and the theme.
 * surfaceStyle() takes the fill from variantFill(), then adds border, highlight and shadow in
 * turn; a canvas stops after the fill and draws nothing else.
 */
#include "ui/kit/SurfaceStyle.h"

#include "ui/kit/OpacityFactor.h"

namespace {
// Only interactive, callout and selected look at the tint; the other variants ignore it.
ThemeColor variantFill(QuorSurfaceVariant variant, const std::optional<ThemeColor>& tint, bool dark,
                       const ResolvedTheme& theme)
{
    switch (variant) {
    case QuorSurfaceVariant::canvas:
        return clearColour();
    case QuorSurfaceVariant::sidebar:
        return theme.drawerBackground;
    case QuorSurfaceVariant::flat:
        return theme.chipFill;
    case QuorSurfaceVariant::raised:
    case QuorSurfaceVariant::floating:
        return theme.composerBackground;
    case QuorSurfaceVariant::interactive:
    case QuorSurfaceVariant::callout:
        return tint.value_or(theme.chipFill);
    case QuorSurfaceVariant::selected:
        return tint.value_or(withOpacityFactor(theme.accent, dark ? 0.18 : 0.12));
    }
    // Reached only by a value outside the enumeration, as the cases above all return.
    return clearColour();
}
}

SurfaceStyle surfaceStyle(QuorSurfaceVariant variant, std::optional<ThemeColor> tint, bool dark, bool reduceTransparency,
                          const ResolvedTheme& theme)
{
    SurfaceStyle style;
    style.fill = variantFill(variant, tint, dark, theme);
    style.shadow.color = clearColour();
    if (variant == QuorSurfaceVariant::canvas)
        return style;

    style.border = variant == QuorSurfaceVariant::selected
                       ? withOpacityFactor(theme.accent, dark ? 0.34 : 0.30)
                       : withOpacityFactor(theme.separator, reduceTransparency ? 1.0 : 0.86);
    // Reduced transparency drops the translucent highlight and gives the separator border a factor
    // of 1.0 instead of 0.86.
    if (!reduceTransparency)
        style.highlight = whiteColour(dark ? 0.09 : 0.72);
    if (variant == QuorSurfaceVariant::raised || variant == QuorSurfaceVariant::floating) {
        const bool floating = variant == QuorSurfaceVariant::floating;
        // The fields are colour, radius and vertical offset: a floating card in the dark gets
        // black at 0.22, radius 18 and offset 8.
        style.shadow = {blackColour(dark ? 0.22 : 0.055), floating ? 18.0 : 14.0, floating ? 8.0 : 4.0};
    }
    return style;
}
