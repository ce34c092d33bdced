/*
 * Computes how two kinds of glass strip look from theme colours, an opacity and the
 * reduce-transparency setting; with that setting on, the tint keeps its own opacity and the
 * hairline gets stronger.
 */
#include "ui/kit/GlassBarStyle.h"

#include "ui/kit/OpacityFactor.h"

GlassBarStyle glassBarStyle(ThemeColor tint, ThemeColor separator, double tintOpacity, bool reduceTransparency)
{
    GlassBarStyle style;
    style.hasMaterial = !reduceTransparency;
    style.materialOpacity = reduceTransparency ? 0 : 1;
    style.tint = reduceTransparency ? tint : withOpacityFactor(tint, tintOpacity);
    style.hairline = withOpacityFactor(separator, reduceTransparency ? 0.9 : 0.72);
    return style;
}

GlassBarStyle titlebarGlassStyle(ThemeColor tint, ThemeColor separator, double tintOpacity, bool reduceTransparency,
                                 bool dark)
{
    GlassBarStyle style;
    // Kept in the tree when hidden, so switching the setting back does not rebuild the material.
    style.hasMaterial = true;
    style.materialOpacity = reduceTransparency ? 0 : 1;
    // The title bar takes 0.42 of the given tint strength: an opaque tint with tintOpacity 0.5
    // ends at 0.21, where glassBarStyle gives 0.5.
    style.tint = reduceTransparency ? tint : withOpacityFactor(tint, tintOpacity * 0.42);
    if (!reduceTransparency)
        style.highlight = whiteColour(dark ? 0.05 : 0.10);
    style.hairline = withOpacityFactor(separator, reduceTransparency ? 0.75 : 0.34);
    return style;
}
