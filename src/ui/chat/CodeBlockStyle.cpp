/*
 * Stateless helpers for a code card: each works from its arguments alone, except that metaColor()
 * reads its dark colour from the shared theme.
 */
#include "ui/chat/CodeBlockStyle.h"

#include "ui/kit/QuorTheme.h"

QString CodeBlockStyle::label(const QVariant& language)
{
    // QML's undefined and null both become an empty name here, so they end as "CODE" just like an
    // empty string.
    const QString name = language.isValid() && !language.isNull() ? language.toString() : QString();
    return name.isEmpty() ? QStringLiteral("CODE") : name.toUpper();
}

QColor CodeBlockStyle::metaColor(bool dark)
{
    return dark ? QuorTheme::shared()->glassMeta() : QColor::fromRgbF(0, 0, 0, 0.42f);
}

QColor CodeBlockStyle::outline(bool dark)
{
    return dark ? QColor::fromRgbF(1, 1, 1, 0.10f) : QColor::fromRgbF(0, 0, 0, 0.08f);
}

QFont CodeBlockStyle::codeFont(const QFont& monospaced, const QFont& footnote)
{
    QFont font = monospaced;
    font.setPointSizeF(footnote.pointSizeF());
    return font;
}
