/*
 * Picks fill, border and scale for a toolbar button; pressed is tested before hovered, because a
 * pressed button is usually hovered too and must still shrink.
 */
#include "ui/kit/ToolbarButtonStyle.h"

#include "ui/kit/OpacityFactor.h"

ToolbarButtonStyle toolbarButtonStyle(bool pressed, bool hovered, const ResolvedTheme& theme)
{
    if (pressed)
        return {withOpacityFactor(theme.chipFill, 1.55), withOpacityFactor(theme.separator, 0.95), 0.97};
    if (hovered)
        return {theme.chipFill, withOpacityFactor(theme.separator, 0.95), 1};
    return {clearColour(), withOpacityFactor(theme.separator, 0.45), 1};
}
