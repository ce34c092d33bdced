#pragma once

#include "theme/ContrastResult.h"
#include "theme/ThemeColor.h"

// How readable one colour is on another, and an accent that is readable enough. Pure functions;
// any thread.
class ContrastEngine {
public:
    ContrastEngine() = delete;

    // A translucent foreground is first composited over the background as given; a translucent
    // background is then composited over white.
    static ContrastResult evaluate(ThemeColor foreground, ThemeColor background);
    static ContrastLevel level(double ratio);

    // `current` unchanged when it reaches 3:1 on `background`; otherwise the first of the
    // grey-shifted candidates (darkest first, offsets -0.45 ... +0.45 in steps of 0.05) that
    // does, or failing that the best-scoring one (earliest on a tie, `current` if none beats it).
    static ThemeColor recommendedAccent(ThemeColor current, ThemeColor background);
};
