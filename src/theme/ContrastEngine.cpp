/*
 * Measures the contrast of two colours and searches for an accent that stands out enough.
 * evaluate() flattens translucent colours, takes the luminance ratio and grades it;
 * recommendedAccent() calls it for the current colour, then for darker and lighter variants until
 * one reaches the target.
 */
#include "theme/ContrastEngine.h"

#include <algorithm>

namespace {
constexpr double opaqueFrom = 0.999;
constexpr double accentTarget = 3.0;

ThemeColor channelsClamped(ThemeColor c)
{
    return ThemeColor::clamped(c.r, c.g, c.b, c.a);
}
} // namespace

ContrastLevel ContrastEngine::level(double ratio)
{
    if (ratio >= 4.5)
        return ContrastLevel::aa;
    if (ratio >= 3.0)
        return ContrastLevel::aaLarge;
    return ContrastLevel::belowAA;
}

ContrastResult ContrastEngine::evaluate(ThemeColor foreground, ThemeColor background)
{
    // Saved because the next step may replace background, while the foreground is blended over the
    // original.
    const ThemeColor givenBackground = background;
    if (background.a < opaqueFrom)
        background = background.blended(ThemeColor(1, 1, 1, 1));
    if (foreground.a < opaqueFrom) {
        // Over the background as given, not over its white-backed form.
        foreground = foreground.blended(givenBackground);
        // Nothing drawn on nothing: what shows is the white-backed background, so the pair has
        // no contrast (rather than reading as black on white).
        if (foreground.a <= 0)
            foreground = background;
    }
    const double first = channelsClamped(foreground).relativeLuminance();
    const double second = channelsClamped(background).relativeLuminance();
    // The lighter colour goes on top, so swapping the two luminances changes nothing; white and
    // black give 1.05 / 0.05 = 21.
    const double ratio = (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
    return {ratio, level(ratio)};
}

ThemeColor ContrastEngine::recommendedAccent(ThemeColor current, ThemeColor background)
{
    double bestRatio = evaluate(current, background).ratio;
    if (bestRatio >= accentTarget)
        return current;
    ThemeColor best = current;
    constexpr int steps = 19;
    // Offsets run from -0.45 to 0.45 in steps of 0.05, so a darker variant that reaches the target
    // wins over any lighter one.
    for (int i = 0; i < steps; ++i) {
        const double offset = i == steps - 1 ? 0.45 : -0.45 + 0.05 * i;
        const ThemeColor candidate =
            ThemeColor::clamped(current.r + offset, current.g + offset, current.b + offset, current.a);
        const double ratio = evaluate(candidate, background).ratio;
        // Kept for the case where no variant reaches 3.0; on equal ratios the earlier colour
        // stays.
        if (ratio > bestRatio) {
            best = candidate;
            bestRatio = ratio;
        }
        if (ratio >= accentTarget)
            return candidate;
    }
    return best;
}
