#pragma once

#include "theme/ThemeColor.h"

#include <optional>

// The colours of the kit's own buttons and switches. Every text colour reaches body-text contrast
// (4.5:1) on what it is drawn on, and a switch's track the 3:1 of a control's parts, by the theme's
// contrast engine: a theme colour that falls short is moved toward black (on light) or white (on
// dark) just far enough. A disabled control is drawn at `disabledOpacity` as a whole.
namespace ControlStyle {

inline constexpr double textContrast = 4.5;
inline constexpr double partContrast = 3.0;
inline constexpr double disabledOpacity = 0.45;

// `colour` when it reaches `minimum` on `background` (both composited as drawn), otherwise the
// least mix toward black or white, in steps of 5 %, that does.
ThemeColor readableOn(ThemeColor colour, ThemeColor background, double minimum = textContrast);

// The colour of a label on a filled shape (a badge, a chip, a capsule button, a swipe action):
// `preferred` when it reaches body-text contrast on `fill` (as drawn, over white when
// translucent), otherwise whichever of black and white reads better there, which always reaches
// it. Without a preferred colour, that better pole.
ThemeColor labelOn(ThemeColor fill, std::optional<ThemeColor> preferred = std::nullopt);

enum class ButtonKind { plain, prominent, destructive };

struct ButtonTheme {
    ThemeColor surface;   // what the button is drawn on
    ThemeColor text;      // the primary text colour
    ThemeColor chipFill;  // a plain button's fill
    ThemeColor actionFill;
    ThemeColor actionForeground;
    ThemeColor danger;
};

struct ButtonColours {
    ThemeColor text;
    ThemeColor fill;
    bool hasFill = false;
    double opacity = 1;
};

ButtonColours button(ButtonKind kind, bool flat, bool enabled, bool down, const ButtonTheme& theme);

struct SwitchColours {
    ThemeColor track;
    ThemeColor knob;
    ThemeColor knobBorder;
    double opacity = 1;
};

// On, the track is the accent; off, the secondary label laid faintly over the surface.
SwitchColours toggle(bool checked, bool enabled, bool down, ThemeColor accent, ThemeColor surface,
                     ThemeColor secondaryLabel);

} // namespace ControlStyle
