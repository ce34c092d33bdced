#include "ui/chat/MarkdownBlockStyle.h"

#include <QFontMetricsF>
#include <cmath>

qreal MarkdownBlockStyle::lineHeight(const QFont& font, qreal extra) { return std::ceil(QFontMetricsF(font).lineSpacing() + extra); }

qreal MarkdownBlockStyle::lastLineShortfall(const QFont& font, qreal extra)
{
    // The item's height is its layout's, rounded up; every line above the last is a whole number.
    return lineHeight(font, extra) - std::ceil(QFontMetricsF(font).height());
}

QFont MarkdownBlockStyle::italic(const QFont& font)
{
    QFont styled = font;
    styled.setItalic(true);
    return styled;
}

QString MarkdownBlockStyle::tintLinks(const QString& html, const QColor& color)
{
    QString tinted = html;
    return tinted.replace(QStringLiteral("<a href=\""), QStringLiteral("<a style=\"color:%1\" href=\"").arg(color.name(QColor::HexRgb)));
}
