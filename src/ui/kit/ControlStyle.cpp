/*
 * Works out button and switch colours by measuring contrast against what is really drawn and
 * correcting colours that fall short. Translucent backgrounds are flattened first, so each
 * measurement is taken against an opaque colour. readableOn() shifts a colour gradually and so
 * keeps some of its hue, while labelOn() goes straight to black or white; button() and toggle()
 * pick their fills and pass text and the lit track through readableOn(). The functions keep no
 * state, so a changed theme or control state needs a fresh call.
 */
#include "ui/kit/ControlStyle.h"

#include "theme/ContrastEngine.h"

namespace ControlStyle {
namespace {
constexpr double mixStep = 0.05;
constexpr double pressedFillOpacity = 0.82;
constexpr double flatPressedOpacity = 0.12;
constexpr double offTrackStrength = 0.35;

// The result keeps the alpha of `from`; that of `to` is ignored.
ThemeColor mixed(ThemeColor from, ThemeColor to, double amount)
{
    return {from.r + (to.r - from.r) * amount, from.g + (to.g - from.g) * amount, from.b + (to.b - from.b) * amount,
            from.a};
}

ThemeColor withOpacity(ThemeColor colour, double opacity) { return {colour.r, colour.g, colour.b, colour.a * opacity}; }

// The background as drawn: a translucent one over white, as the contrast engine reads it.
ThemeColor opaque(ThemeColor colour) { return colour.blended(ThemeColor(1, 1, 1, 1)); }

// Black or white, whichever reads better on `under` (opaque): the darker on a light one.
ThemeColor betterPole(ThemeColor under)
{
    const ThemeColor black(0, 0, 0, 1);
    const ThemeColor white(1, 1, 1, 1);
    // A tie goes to black.
    return ContrastEngine::evaluate(black, under).ratio >= ContrastEngine::evaluate(white, under).ratio ? black : white;
}
}

ThemeColor readableOn(ThemeColor colour, ThemeColor background, double minimum)
{
    const ThemeColor under = opaque(background);
    // A colour that passes is returned untouched, with its own alpha; a corrected one comes back
    // opaque.
    if (ContrastEngine::evaluate(colour, under).ratio >= minimum)
        return colour;
    // Away from the background.
    const ThemeColor target = betterPole(under);
    // Mixing starts from the composited colour because mixed() keeps the starting alpha, and a
    // translucent start would stay translucent at every step.
    const ThemeColor solid = colour.blended(under);
    // Twenty steps, the last being the pole itself. A channel of 0.5 going toward black is 0.425
    // at step 3.
    for (int step = 1; step <= int(1 / mixStep); ++step) {
        const ThemeColor candidate = mixed(solid, target, step * mixStep);
        if (ContrastEngine::evaluate(candidate, under).ratio >= minimum)
            return candidate;
    }
    // Reached when even the full mix misses `minimum`; the caller then gets the better pole, still
    // short of it.
    return target;
}

ThemeColor labelOn(ThemeColor fill, std::optional<ThemeColor> preferred)
{
    const ThemeColor under = opaque(fill);
    if (preferred && ContrastEngine::evaluate(*preferred, under).ratio >= textContrast)
        return *preferred;
    return betterPole(under);
}

ButtonColours button(ButtonKind kind, bool flat, bool enabled, bool down, const ButtonTheme& theme)
{
    ButtonColours colours;
    colours.opacity = enabled ? 1 : disabledOpacity;
    ThemeColor fill = theme.chipFill;
    ThemeColor preferredText = theme.text;
    switch (kind) {
    case ButtonKind::plain: break;
    case ButtonKind::prominent:
        fill = theme.actionFill;
        preferredText = theme.actionForeground;
        break;
    case ButtonKind::destructive:
        fill = theme.danger;
        preferredText = flat ? theme.danger : ThemeColor(1, 1, 1, 1);
        break;
    }
    if (flat) {
        colours.text = readableOn(preferredText, theme.surface);
        colours.hasFill = down;
        // Set even when the button is not pressed, so `hasFill` decides whether it is drawn.
        colours.fill = withOpacity(colours.text, flatPressedOpacity);
        return colours;
    }
    // The text is measured against the fill as seen over the surface, not against the theme's
    // possibly translucent value.
    const ThemeColor drawnFill = fill.blended(opaque(theme.surface));
    colours.text = readableOn(preferredText, drawnFill);
    colours.hasFill = true;
    colours.fill = down ? withOpacity(drawnFill, pressedFillOpacity) : drawnFill;
    return colours;
}

SwitchColours toggle(bool checked, bool enabled, bool down, ThemeColor accent, ThemeColor surface,
                     ThemeColor secondaryLabel)
{
    SwitchColours colours;
    colours.opacity = enabled ? 1 : disabledOpacity;
    const ThemeColor under = opaque(surface);
    colours.track = checked ? readableOn(accent, under, partContrast)
                            : withOpacity(secondaryLabel, offTrackStrength).blended(under);
    // Under a black label, a pressed knob's channels drop from 1 to 0.88.
    colours.knob = down ? mixed(ThemeColor(1, 1, 1, 1), secondaryLabel, 0.12) : ThemeColor(1, 1, 1, 1);
    colours.knob.a = 1;
    colours.knobBorder = withOpacity(secondaryLabel, 0.45);
    return colours;
}

} // namespace ControlStyle
