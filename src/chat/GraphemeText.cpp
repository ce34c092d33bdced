#include "chat/GraphemeText.h"

#include <QTextBoundaryFinder>
#include <algorithm>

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

bool atLeast(const QString& text, qsizetype count)
{
    if (count <= 0)
        return true;
    // A boundary of a leading piece is one of the whole text when the code point after it lies
    // whole in the piece: whether a boundary falls there depends only on what comes before it and
    // that code point. So the last unit of the piece (perhaps half a surrogate pair) and the
    // piece's end do not count.
    for (qsizetype piece = std::max<qsizetype>(64, 4 * count);; piece *= 2) {
        if (piece >= text.size())
            return length(text) >= count;
        const QString leading = text.left(piece);
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, leading);
        qsizetype found = 0;
        for (qsizetype next = finder.toNextBoundary(); next != -1 && next < piece - 1; next = finder.toNextBoundary()) {
            if (++found >= count)
                return true;
        }
    }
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
