/*
 * Plain lookups that turn the arguments into colours, a font or an icon URL; nothing is stored
 * between calls, so the caller passes the theme flag and accents each time.
 */
#include "ui/shell/HistorySidebarStyle.h"

namespace {
QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(float(colour.alphaF() * alpha));
    return colour;
}
}

QColor HistorySidebarStyle::orange(bool dark)
{
    return dark ? QColor(0xFF, 0x9F, 0x0A) : QColor(0xFF, 0x95, 0x00);
}

QColor HistorySidebarStyle::indigo(bool dark)
{
    return dark ? QColor(0x5E, 0x5C, 0xE6) : QColor(0x58, 0x56, 0xD6);
}

QColor HistorySidebarStyle::rowFill(bool current, bool hovered, bool dark, const QColor& drawerAccent,
                                    const QColor& accent)
{
    if (current)
        return withAlpha(drawerAccent, dark ? 0.18 : 0.12);
    if (hovered)
        return withAlpha(accent, dark ? 0.10 : 0.06);
    return Qt::transparent;
}

QColor HistorySidebarStyle::rowOutline(const QColor& drawerAccent)
{
    return withAlpha(drawerAccent, 0.28);
}

QUrl HistorySidebarStyle::iconUrl(const QString& name)
{
    if (name.isEmpty() || name.contains(u'/') || name.startsWith(u'.'))
        return {};
    return QUrl(QStringLiteral("qrc:/qt/qml/Quorspan/Kit/icons/") + name + QStringLiteral(".svg"));
}

QFont HistorySidebarStyle::font(const QFont& body, double points, int weight, double tracking)
{
    QFont font = body;
    // A font sized in pixels reports -1 points; 13 then stands in and `points` is used as it is. A
    // 10-point body asked for 26 gives 20.
    const double bodyPoints = body.pointSizeF() > 0 ? body.pointSizeF() : 13.0;
    font.setPointSizeF(bodyPoints * points / 13.0);
    font.setWeight(QFont::Weight(weight));
    if (tracking != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return font;
}
