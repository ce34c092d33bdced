#include "chat/GraphemeText.h"

#include <QTextBoundaryFinder>

namespace GraphemeText {
namespace {
bool isBlankNotNewline(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}
}

qsizetype length(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

QString left(const QString& text, qsizetype count)
{
    if (count <= 0)
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype position = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype next = finder.toNextBoundary();
        if (next == -1)
            return text;
        position = next;
    }
    return text.left(position);
}

QString trimmedWhitespace(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlankNotNewline(text.at(begin)))
        ++begin;
    while (end > begin && isBlankNotNewline(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString trimmedWhitespaceAndNewlines(const QString& text)
{
    return text.trimmed();
}
}
