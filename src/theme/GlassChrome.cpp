/*
 * Four fixed colours, each a function-local static built on its first call and returned by
 * reference, so the reference stays good until static destruction at exit.
 */
#include "theme/GlassChrome.h"

const Color& GlassChrome::controlStroke()
{
    static const Color colour(ThemeColor(1, 1, 1, 0.055));
    return colour;
}

const Color& GlassChrome::meta()
{
    static const Color colour(ThemeColor(1, 1, 1, 0.48));
    return colour;
}

const Color& GlassChrome::zidodaYellow()
{
    static const Color colour(ThemeColor(1.0, 0.82, 0.2, 1));
    return colour;
}

const Color& GlassChrome::zidodaOnYellow()
{
    static const Color colour(ThemeColor(0, 0, 0, 0.92));
    return colour;
}
