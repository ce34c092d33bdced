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

namespace {
// Where the `count`-th character ends (count > 0), or -1 when the text holds fewer. Only a leading
// piece is read, doubled until it decides: a boundary of the piece is one of the whole text when
// the code point after it lies whole in the piece, since whether a boundary falls somewhere
// depends only on what comes before it and that code point. So the piece's last unit (perhaps
// half a surrogate pair) and its end do not count.
qsizetype endOfCharacter(const QString& text, qsizetype count)
{
    for (qsizetype piece = std::max<qsizetype>(64, 4 * count);; piece *= 2) {
        const bool whole = piece >= text.size();
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, whole ? text : text.left(piece));
        qsizetype found = 0;
        for (qsizetype next = finder.toNextBoundary(); next != -1 && (whole || next < piece - 1);
             next = finder.toNextBoundary()) {
            if (++found == count)
                return next;
        }
        if (whole)
            return -1;
    }
}
}

QString left(const QString& text, qsizetype count)
{
    if (count <= 0)
        return {};
    const qsizetype end = endOfCharacter(text, count);
    return end < 0 ? text : text.left(end);
}

bool atLeast(const QString& text, qsizetype count)
{
    return count <= 0 || endOfCharacter(text, count) >= 0;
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
