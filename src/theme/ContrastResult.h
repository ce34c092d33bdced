#pragma once

#include <QString>

// WCAG 2 level AA grades: 4.5:1 for body text, 3:1 for large text and graphics.
enum class ContrastLevel { aa, aaLarge, belowAA };

// The badge text of the colour editor.
QString label(ContrastLevel level);

struct ContrastResult {
    double ratio = 1; // 1 (none) ... 21 (black on white), not rounded
    ContrastLevel level = ContrastLevel::belowAA;
};
