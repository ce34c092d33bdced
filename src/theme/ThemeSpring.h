#pragma once

// A spring animation as the view layer plays it.
struct ThemeSpring {
    double response = 0;        // seconds
    double dampingFraction = 0; // 1 = critically damped
    double blendDuration = 0;   // seconds
};
