/*
 * Computes the fixed chrome colours from the appearance, and the header scrim from the background
 * kind. Scrim stops are built by scaling a base colour's alpha with withAlpha and packing the
 * result with stop.
 */
#include "ui/chat/ChatChromeColors.h"

#include <QVariantMap>

namespace {
QColor withAlpha(QColor color, double alpha)
{
    // Multiplies the alpha rather than replacing it, so a background that is already half
    // transparent, asked for 0.08, ends at 0.04.
    color.setAlphaF(float(color.alphaF() * alpha));
    return color;
}

QVariantMap stop(double position, const QColor& color)
{
    return {{QStringLiteral("position"), position}, {QStringLiteral("color"), color}};
}
}

QColor ChatChromeColors::rerouteSymbol(bool dark)
{
    // The desktop's system orange, light and dark.
    return dark ? QColor(255, 159, 10) : QColor(255, 149, 0);
}

QColor ChatChromeColors::routeBannerVeil(bool dark)
{
    // The layer opacity is multiplied in: dark gives 0.48 * 0.85 = 0.408 and light 0.22 * 0.85 =
    // 0.187.
    return dark ? QColor::fromRgbF(0, 0, 0, float(0.48 * 0.85)) : QColor::fromRgbF(1, 1, 1, float(0.22 * 0.85));
}

QColor ChatChromeColors::routeBannerStroke(bool dark)
{
    return dark ? QColor::fromRgbF(1, 1, 1, 0.10f) : QColor::fromRgbF(0, 0, 0, 0.08f);
}

QColor ChatChromeColors::starterCardShadow() { return QColor::fromRgbF(0, 0, 0, 0.055f); }


QVariantList ChatChromeColors::headerScrimStops(const QString& kind, bool dark, const QColor& chatBackground)
{
    if (kind == QLatin1String("gradient") || kind == QLatin1String("image")) {
        const QColor base = dark ? QColor(Qt::black) : QColor(Qt::white);
        // Two colours; the middle stop lies on the straight line between them, so the three
        // stops draw the same gradient.
        return {stop(0, withAlpha(base, 0.12)), stop(0.75, withAlpha(base, 0.12 * 0.25)), stop(1, withAlpha(base, 0))};
    }
    // Here the middle stop does shape the fade: a straight line would have 0.02 at 0.75, not 0.04.
    return {stop(0, withAlpha(chatBackground, 0.08)), stop(0.75, withAlpha(chatBackground, 0.04)),
            stop(1, withAlpha(chatBackground, 0))};
}
