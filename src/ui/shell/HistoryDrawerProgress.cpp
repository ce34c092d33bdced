/*
 * Maps overshoot through c·x / (x + c), which stays below c: p = −0.4 gives x = 0.22 and −0.099.
 */
#include "ui/shell/HistoryDrawerProgress.h"

namespace HistoryDrawerProgress {
double rubberBanded(double p)
{
    if (p < 0) {
        const double x = -0.55 * p;
        return -(0.18 * x) / (x + 0.18);
    }
    if (p > 1) {
        const double x = 0.55 * (p - 1);
        return 1 + (0.12 * x) / (x + 0.12);
    }
    return p;
}
}
