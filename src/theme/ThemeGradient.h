#pragma once

#include "theme/Color.h"

#include <QList>
#include <QPointF>

// A linear gradient in unit coordinates of the filled area ((0,0) top leading, (1,1) bottom
// trailing), colours evenly spaced.
struct ThemeGradient {
    QList<Color> colors;
    QPointF start;
    QPointF end;
};
