#pragma once

#include "theme/AppTheme.h"
#include "theme/ChatBackgroundConfig.h"
#include "theme/ThemeColor.h"
#include "theme/ThemeRole.h"

#include <QVariant>
#include <array>

// The theme as the views see it: one fixed sRGB colour per role for the current appearance,
// already adjusted for increase contrast and reduce transparency, plus the chat background and
// its decoded photo. Views apply no contrast or transparency rule of their own.
struct ResolvedTheme {
    ThemeColor chatBackground;
    ThemeColor toolbarBackground;
    ThemeColor toolbarForeground;
    ThemeColor userBubbleBackground;
    ThemeColor userBubbleForeground;
    ThemeColor assistantBubbleBackground;
    ThemeColor assistantBubbleForeground;
    ThemeColor composerBackground;
    ThemeColor composerForeground;
    ThemeColor accent;
    ThemeColor accentOnAccent;
    ThemeColor codeBackground;
    ThemeColor codeForeground;
    ThemeColor drawerBackground;
    ThemeColor drawerForeground;
    ThemeColor drawerAccent;
    ThemeColor secondaryLabel;
    ThemeColor separator;
    ThemeColor chipFill;
    ChatBackgroundConfig backgroundConfig;
    // The decoded background photo as the view layer handed it in (an image type this library
    // does not know); invalid when there is none.
    QVariant backgroundImage;
    bool increaseContrast = false;
    bool reduceTransparency = false;

    // Contrast boost first, then flattening of what is still translucent.
    static ResolvedTheme build(const AppTheme& theme, bool dark, bool increaseContrast, bool reduceTransparency,
                               const QVariant& backgroundImage = {});

    // The default light palette, unadjusted, with no background: what a view outside the
    // theme root sees.
    static const ResolvedTheme& fallback();

    ThemeColor color(ThemeRole role) const;
    void setColor(ThemeRole role, ThemeColor colour);

private:
    static const std::array<ThemeColor ResolvedTheme::*, themeRoleCount> roleFields;
};
