/*
 * Turns styled text into rich text or document content by walking it in pieces. forEachPiece()
 * cuts the text wherever a range starts or ends and hands each piece, with the ranges covering it,
 * to a visitor. toHtml() and insertInto() are two such visitors, one writing escaped tags and the
 * other character formats, so both cut overlapping ranges alike. parts() and plainText() work
 * without the walk: the first clips ranges to spans, the second reads only the text.
 */
#include "markdown/StyledText.h"

#include "markdown/TextClasses.h"

#include <QFontDatabase>
#include <QTextCharFormat>
#include <QTextCursor>
#include <algorithm>
#include <set>
#include <vector>

namespace {
// The text cut at every range boundary; each piece with the ranges covering it, in the ranges'
// order. Ranges from the inline reader nest properly, but a piece-by-piece walk stays correct for
// any set of ranges. The ranges covering a piece are kept as the walk passes their starts and
// ends: a paragraph of a long reply has tens of thousands of them, and looking through them all
// for each piece took minutes.
template <typename Visit>
void forEachPiece(const StyledText& styled, Visit visit)
{
    const qsizetype size = styled.text.size();
    const qsizetype count = styled.ranges.size();
    // Clamping keeps every cut within the text, so the slicing below stays in bounds even for a
    // range that reaches past it.
    const auto startOf = [&](qsizetype i) { return std::clamp<qsizetype>(styled.ranges.at(i).start, 0, size); };
    const auto endOf = [&](qsizetype i) {
        const StyledRange& range = styled.ranges.at(i);
        return std::clamp<qsizetype>(range.start + range.length, 0, size);
    };
    // Both text ends are cuts of their own, so unstyled text is visited too. With six characters
    // and ranges [0, 4) and [2, 6) the cuts are 0, 2, 4, 6: the pieces are covered by the first
    // range, by both, and by the second.
    std::vector<qsizetype> cuts {0, size};
    std::vector<qsizetype> byStart(static_cast<size_t>(count));
    std::vector<qsizetype> byEnd(static_cast<size_t>(count));
    for (qsizetype i = 0; i < count; ++i) {
        cuts.push_back(startOf(i));
        cuts.push_back(endOf(i));
        byStart[size_t(i)] = byEnd[size_t(i)] = i;
    }
    std::sort(cuts.begin(), cuts.end());
    // Without duplicates no piece is empty; an empty text leaves the single cut 0 and nothing is
    // visited.
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    std::stable_sort(byStart.begin(), byStart.end(), [&](qsizetype a, qsizetype b) { return startOf(a) < startOf(b); });
    std::stable_sort(byEnd.begin(), byEnd.end(), [&](qsizetype a, qsizetype b) { return endOf(a) < endOf(b); });
    // A range covers the pieces from its start up to its end; an empty one covers none.
    std::set<qsizetype> open;
    size_t nextStart = 0, nextEnd = 0;
    QList<const StyledRange*> covering;
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        const qsizetype begin = cuts[i];
        const qsizetype end = cuts[i + 1];
        for (; nextStart < byStart.size() && startOf(byStart[nextStart]) <= begin; ++nextStart) {
            // An empty range fails this test, and erasing its index below is then a no-op.
            if (endOf(byStart[nextStart]) > begin)
                open.insert(byStart[nextStart]);
        }
        for (; nextEnd < byEnd.size() && endOf(byEnd[nextEnd]) <= begin; ++nextEnd)
            open.erase(byEnd[nextEnd]);
        // The set iterates in index order, which gives the visitor the ranges in the order of
        // `styled.ranges`.
        covering.clear();
        for (const qsizetype index : open)
            covering.append(&styled.ranges.at(index));
        // The list is reused for the next piece, so a visitor must not keep a reference to it.
        visit(QStringView(styled.text).sliced(begin, end - begin), covering);
    }
}

// Quotes are escaped along with the angle brackets and the ampersand because the result also fills
// the double-quoted href in toHtml().
QString escapedPiece(QStringView piece)
{
    QString html;
    html.reserve(piece.size());
    for (qsizetype i = 0; i < piece.size(); ++i) {
        const QChar c = piece.at(i);
        switch (c.unicode()) {
        case u'<': html += QStringLiteral("&lt;"); break;
        case u'>': html += QStringLiteral("&gt;"); break;
        case u'&': html += QStringLiteral("&amp;"); break;
        case u'"': html += QStringLiteral("&quot;"); break;
        case u'\'': html += QStringLiteral("&#39;"); break;
        default:
            if (TextClasses::isLineBreak(c.unicode())) {
                html += QStringLiteral("<br>");
                if (c == u'\r' && i + 1 < piece.size() && piece.at(i + 1) == u'\n')
                    ++i;
            } else {
                html += c;
            }
        }
    }
    return html;
}

// A line break inside one block of the document, as <br> is in the rich text form; CR LF is one.
QString withLineSeparators(QStringView piece)
{
    QString text;
    text.reserve(piece.size());
    for (qsizetype i = 0; i < piece.size(); ++i) {
        const char16_t unit = piece.at(i).unicode();
        if (unit == u'\r' && i + 1 < piece.size() && piece.at(i + 1) == u'\n')
            continue;
        // insertText() would start a new block at a line feed; U+2028 keeps the piece in the
        // current one.
        text.append(TextClasses::isLineBreak(unit) ? QChar(QChar::LineSeparator) : QChar(unit));
    }
    return text;
}

// For a link only the closing tag comes from here, since toHtml() writes its opening tag with the
// target.
const char* tagOf(StyledRange::Style style)
{
    switch (style) {
    case StyledRange::Style::Emphasis: return "i";
    case StyledRange::Style::Strong: return "b";
    case StyledRange::Style::Code: return "code";
    case StyledRange::Style::Strikethrough: return "s";
    case StyledRange::Style::Link: return "a";
    }
    return "span";
}
}

// Each piece opens all its tags and closes them in reverse order, so the output nests properly
// even when ranges cross. A link divided by another range's boundary becomes several anchors with
// the same target.
QString StyledText::toHtml() const
{
    QString html = QStringLiteral("<span style=\"white-space:pre-wrap\">");
    forEachPiece(*this, [&html](QStringView piece, const QList<const StyledRange*>& covering) {
        for (const StyledRange* range : covering) {
            if (range->style == StyledRange::Style::Link)
                html += QStringLiteral("<a href=\"") + escapedPiece(range->target) + QStringLiteral("\">");
            else
                html += QStringLiteral("<") + QLatin1String(tagOf(range->style)) + u'>';
        }
        html += escapedPiece(piece);
        for (auto it = covering.crbegin(); it != covering.crend(); ++it)
            html += QStringLiteral("</") + QLatin1String(tagOf((*it)->style)) + u'>';
    });
    html += QStringLiteral("</span>");
    return html;
}

QList<StyledText> StyledText::parts(const QList<std::pair<qsizetype, qsizetype>>& spans) const
{
    QList<StyledText> parts;
    parts.reserve(spans.size());
    for (const auto& [start, end] : spans)
        parts.append(StyledText{text.mid(start, end - start), {}});
    // Going range by range keeps the ranges of each part in their original order.
    for (const StyledRange& range : ranges) {
        const qsizetype rangeEnd = range.start + range.length;
        // From the first span that ends after the range starts, while they start before it ends.
        auto span = std::upper_bound(spans.cbegin(), spans.cend(), range.start,
                                     [](qsizetype at, const std::pair<qsizetype, qsizetype>& s) { return at < s.second; });
        // A range [3, 8) over spans [0, 5) and [5, 10) becomes start 3, length 2 in the first part
        // and start 0, length 3 in the second.
        for (; span != spans.cend() && span->first < rangeEnd; ++span) {
            const qsizetype from = std::max(range.start, span->first);
            const qsizetype to = std::min(rangeEnd, span->second);
            // Ranges and spans of length zero add nothing here.
            if (to > from)
                parts[span - spans.cbegin()].ranges.append(StyledRange{from - span->first, to - from, range.style, range.target});
        }
    }
    return parts;
}

QString StyledText::plainText() const
{
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if (TextClasses::isLineBreak(unit)) {
            plain.append(u'\n');
            if (unit == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else {
            plain.append(unit == QChar::Nbsp ? u' ' : QChar(unit));
        }
    }
    return plain;
}

void StyledText::insertInto(QTextCursor& cursor, const QTextCharFormat& base) const
{
    forEachPiece(*this, [&cursor, &base](QStringView piece, const QList<const StyledRange*>& covering) {
        // Starting from `base` for each piece keeps one piece's styles out of the next; ranges
        // covering the same piece add up.
        QTextCharFormat format = base;
        for (const StyledRange* range : covering) {
            switch (range->style) {
            case StyledRange::Style::Emphasis: format.setFontItalic(true); break;
            case StyledRange::Style::Strong: format.setFontWeight(QFont::Bold); break;
            case StyledRange::Style::Code:
                format.setFontFamilies({QFontDatabase::systemFont(QFontDatabase::FixedFont).family()});
                format.setFontFixedPitch(true);
                break;
            case StyledRange::Style::Strikethrough: format.setFontStrikeOut(true); break;
            case StyledRange::Style::Link:
                format.setAnchor(true);
                format.setAnchorHref(range->target);
                format.setFontUnderline(true);
                break;
            }
        }
        cursor.insertText(withLineSeparators(piece), format);
    });
}
