/*
 * Picks the bar's fill and border colours from the flags passed in, keeping no state.
 */
#include "ui/chat/ResponseActionBarStyle.h"

QColor ResponseActionBarStyle::surfaceFill(bool dark, bool reduceTransparency, bool usesImageBackground)
{
    if (reduceTransparency)
        return dark ? QColor::fromRgbF(0, 0, 0, 0.92f) : QColor::fromRgbF(1, 1, 1, 0.96f);
    // Without a background image the alphas shrink: 0.48 becomes 0.408 in dark, 0.22 becomes 0.187
    // in light.
    const float factor = usesImageBackground ? 1.0f : 0.85f;
    return dark ? QColor::fromRgbF(0, 0, 0, 0.48f * factor) : QColor::fromRgbF(1, 1, 1, 0.22f * factor);
}

QColor ResponseActionBarStyle::surfaceBorder(bool dark)
{
    return dark ? QColor::fromRgbF(1, 1, 1, 0.1f) : QColor::fromRgbF(0, 0, 0, 0.08f);
}
