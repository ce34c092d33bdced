#pragma once

#include "theme/Color.h"

// Fixed colours of the window chrome; the same in both appearances.
class GlassChrome {
public:
    GlassChrome() = delete;

    static const Color& controlStroke();
    static const Color& meta();
    static const Color& zidodaYellow();
    static const Color& zidodaOnYellow();
};
