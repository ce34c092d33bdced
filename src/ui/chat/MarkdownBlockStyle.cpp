#include "ui/chat/MarkdownBlockStyle.h"

#include <QFontMetricsF>
#include <cmath>

qreal MarkdownBlockStyle::lineHeight(const QFont& font, qreal extra) { return std::ceil(QFontMetricsF(font).lineSpacing() + extra); }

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
