#include "markdown/MarkdownParser.h"

#include "markdown/GraphemeWalker.h"
#include "markdown/TextClasses.h"

#include <QVarLengthArray>
#include <optional>
#include <vector>

using TextClasses::trimmed;

namespace {
using Lines = std::vector<QStringView>;
using Cells = QVarLengthArray<QStringView, 8>;

// Cut at every line-break code point, each one a separator of its own: CR LF gives an empty line
// between the two, though it is one user-perceived character.
Lines splitLines(QStringView text)
{
    Lines lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (TextClasses::isLineBreak(text.at(i).unicode())) {
            lines.push_back(text.sliced(start, i - start));
            start = i + 1;
        }
    }
    lines.push_back(text.sliced(start));
    return lines;
}

bool startsWithFence(QStringView trimmedLine)
{
    GraphemeWalker walker(trimmedLine);
    return walker.isSingle(0, u'`') && walker.isSingle(1, u'`') && walker.isSingle(2, u'`');
}

// The cells of a pipe row, or nothing: the line must hold a "|", one leading and one trailing
// "|" are dropped, the rest is cut at every "|" (no escapes) and each piece trimmed; fewer than
// two pieces is no row.
std::optional<Cells> tableCells(QStringView line)
{
    if (!line.contains(u'|'))
        return std::nullopt;
    const QStringView t = trimmed(line);
    GraphemeWalker walker(t);
    QVarLengthArray<qsizetype, 16> pipes;
    for (qsizetype position = 0; position < t.size();) {
        const qsizetype end = walker.next(position);
        if (end == position + 1 && t.at(position) == u'|')
            pipes.append(position);
        position = end;
    }
    if (pipes.isEmpty())
        return std::nullopt;
    qsizetype begin = 0;
    qsizetype end = t.size();
    qsizetype first = 0;
    qsizetype last = pipes.size();
    if (pipes.front() == 0) {
        begin = 1;
        first = 1;
    }
    if (last > first && pipes.at(last - 1) == end - 1) {
        end -= 1;
        last -= 1;
    }
    if (last - first + 1 < 2)
        return std::nullopt;
    Cells cells;
    qsizetype pieceStart = begin;
    for (qsizetype p = first; p < last; ++p) {
        cells.append(trimmed(t.sliced(pieceStart, pipes.at(p) - pieceStart)));
        pieceStart = pipes.at(p) + 1;
    }
    cells.append(trimmed(t.sliced(pieceStart, end - pieceStart)));
    return cells;
}

// Without its white space and without the colons at both ends, at least three characters
// remain and all are "-".
bool isTableSeparator(QStringView cell)
{
    enum class Piece : char { Dash, Colon, Other };
    QVarLengthArray<Piece, 32> pieces;
    GraphemeWalker walker(cell);
    for (qsizetype position = 0; position < cell.size();) {
        const qsizetype end = walker.next(position);
        if (!TextClasses::isWhiteSpace(TextClasses::codePointAt(cell, position))) {
            const bool single = end == position + 1;
            const QChar unit = cell.at(position);
            pieces.append(single && unit == u'-'   ? Piece::Dash
                          : single && unit == u':' ? Piece::Colon
                                                   : Piece::Other);
        }
        position = end;
    }
    qsizetype begin = 0;
    qsizetype end = pieces.size();
    while (begin < end && pieces.at(begin) == Piece::Colon)
        ++begin;
    while (end > begin && pieces.at(end - 1) == Piece::Colon)
        --end;
    if (end - begin < 3)
        return false;
    for (qsizetype i = begin; i < end; ++i) {
        if (pieces.at(i) != Piece::Dash)
            return false;
    }
    return true;
}

struct Table {
    QStringList headers;
    QList<QStringList> rows;
    size_t nextIndex = 0;
};

QStringList toStrings(const Cells& cells)
{
    QStringList texts;
    texts.reserve(cells.size());
    for (QStringView cell : cells)
        texts.append(cell.toString());
    return texts;
}

std::optional<Table> parseTable(const Lines& lines, size_t start)
{
    // A line without "|" is never a row: reject before cutting anything.
    if (start + 1 >= lines.size() || !lines[start].contains(u'|') || !lines[start + 1].contains(u'|'))
        return std::nullopt;
    const std::optional<Cells> headers = tableCells(lines[start]);
    if (!headers)
        return std::nullopt;
    const std::optional<Cells> separators = tableCells(lines[start + 1]);
    if (!separators || separators->size() != headers->size())
        return std::nullopt;
    for (QStringView cell : *separators) {
        if (!isTableSeparator(cell))
            return std::nullopt;
    }
    Table table;
    table.headers = toStrings(*headers);
    size_t index = start + 2;
    for (; index < lines.size(); ++index) {
        std::optional<Cells> cells = tableCells(lines[index]);
        if (!cells)
            break;
        // Cut to the header count, or filled up with empty texts.
        if (cells->size() > headers->size())
            cells->resize(headers->size());
        while (cells->size() < headers->size())
            cells->append(QStringView());
        table.rows.append(toStrings(*cells));
    }
    table.nextIndex = index;
    return table;
}

// Without its white space, at least three characters, the first one of "-", "*", "_" and every
// other equal to it.
bool isDivider(QStringView t)
{
    if (t.isEmpty())
        return false;
    const char16_t mark = t.at(0).unicode();
    if (mark != u'-' && mark != u'*' && mark != u'_')
        return false;
    GraphemeWalker walker(t);
    qsizetype marks = 0;
    for (qsizetype position = 0; position < t.size();) {
        const qsizetype end = walker.next(position);
        if (!TextClasses::isWhiteSpace(TextClasses::codePointAt(t, position))) {
            if (end != position + 1 || t.at(position) != mark)
                return false;
            ++marks;
        }
        position = end;
    }
    return marks >= 3;
}

// "- ", "* " or "+ " and the rest of the line, untrimmed.
std::optional<QStringView> unorderedItem(QStringView t)
{
    if (t.size() < 2)
        return std::nullopt;
    const QChar mark = t.at(0);
    if (mark != u'-' && mark != u'*' && mark != u'+')
        return std::nullopt;
    GraphemeWalker walker(t);
    if (!walker.isSingle(0, mark.unicode()) || !walker.isSingle(1, u' '))
        return std::nullopt;
    return t.sliced(2);
}

// A run of number characters, then ". " or ") ", and the rest of the line, untrimmed.
std::optional<QStringView> orderedItem(QStringView t)
{
    if (t.isEmpty() || !TextClasses::isNumber(TextClasses::codePointAt(t, 0)))
        return std::nullopt;
    GraphemeWalker walker(t);
    qsizetype position = 0;
    while (position < t.size() && TextClasses::isNumber(TextClasses::codePointAt(t, position)))
        position = walker.next(position);
    if (!(walker.isSingle(position, u'.') || walker.isSingle(position, u')')) || !walker.isSingle(position + 1, u' '))
        return std::nullopt;
    return t.sliced(position + 2);
}

// One call's state: the block list, the paragraph buffer and the line index.
class Parser {
public:
    explicit Parser(QStringView text) : m_lines(splitLines(text)) { }

    QList<MarkdownBlock> run()
    {
        while (m_index < m_lines.size()) {
            const QStringView t = trimmed(m_lines[m_index]);
            if (startsWithFence(t)) {
                readFence(t);
            } else if (std::optional<Table> table = parseTable(m_lines, m_index)) {
                flushParagraph();
                m_blocks.append(MarkdownBlock::table(std::move(table->headers), std::move(table->rows)));
                m_index = table->nextIndex;
            } else if (t.isEmpty()) {
                flushParagraph();
                ++m_index;
            } else if (isDivider(t)) {
                flushParagraph();
                m_blocks.append(MarkdownBlock::divider());
                ++m_index;
            } else if (std::optional<MarkdownBlock> heading = headingOf(t)) {
                flushParagraph();
                m_blocks.append(std::move(*heading));
                ++m_index;
            } else if (std::optional<QStringView> item = unorderedItem(t)) {
                flushParagraph();
                appendUnordered(item->toString());
                ++m_index;
            } else if (std::optional<QStringView> numbered = orderedItem(t)) {
                flushParagraph();
                appendOrdered(numbered->toString());
                ++m_index;
            } else if (GraphemeWalker(t).isSingle(0, u'>')) {
                readQuote();
            } else {
                m_paragraph.push_back(t);
                ++m_index;
            }
        }
        flushParagraph();
        return std::move(m_blocks);
    }

private:
    void readFence(QStringView t)
    {
        flushParagraph();
        const QStringView language = trimmed(t.sliced(3));
        QString content;
        size_t index = m_index + 1;
        bool first = true;
        for (; index < m_lines.size(); ++index) {
            if (startsWithFence(trimmed(m_lines[index]))) {
                ++index; // the closing line is consumed, whatever follows its backticks
                break;
            }
            if (!first)
                content.append(u'\n');
            content.append(m_lines[index]);
            first = false;
        }
        m_blocks.append(MarkdownBlock::code(language.isEmpty() ? std::nullopt : std::optional(language.toString()),
                                            std::move(content)));
        m_index = index;
    }

    // "#" up to "###" (more count as three), then white space; otherwise not a heading, and the
    // line goes on to the item, quote and paragraph rules.
    static std::optional<MarkdownBlock> headingOf(QStringView t)
    {
        GraphemeWalker walker(t);
        qsizetype hashes = 0;
        while (walker.isSingle(hashes, u'#'))
            ++hashes;
        if (hashes == 0 || hashes >= t.size() || !TextClasses::isWhiteSpace(TextClasses::codePointAt(t, hashes)))
            return std::nullopt;
        return MarkdownBlock::heading(int(std::min<qsizetype>(hashes, 3)), trimmed(t.sliced(hashes)).toString());
    }

    void readQuote()
    {
        flushParagraph();
        QString text;
        bool first = true;
        for (; m_index < m_lines.size(); ++m_index) {
            const QStringView line = trimmed(m_lines[m_index]);
            if (!GraphemeWalker(line).isSingle(0, u'>'))
                break;
            if (!first)
                text.append(u' ');
            text.append(trimmed(line.sliced(1)));
            first = false;
        }
        m_blocks.append(MarkdownBlock::quote(std::move(text)));
    }

    // The buffered lines joined with single spaces; a paragraph only when something remains
    // after trimming white space and line breaks.
    void flushParagraph()
    {
        if (m_paragraph.empty())
            return;
        qsizetype length = qsizetype(m_paragraph.size()) - 1;
        for (QStringView line : m_paragraph)
            length += line.size();
        QString text;
        text.reserve(length);
        for (size_t i = 0; i < m_paragraph.size(); ++i) {
            if (i > 0)
                text.append(u' ');
            text.append(m_paragraph[i]);
        }
        m_paragraph.clear();
        // The lines were trimmed and hold no line breaks, so this only guards the invariant.
        if (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()))
            text = text.trimmed();
        if (!text.isEmpty())
            m_blocks.append(MarkdownBlock::paragraph(std::move(text)));
    }

    void appendUnordered(QString item) { appendItem<MarkdownBlock::UnorderedList>(std::move(item)); }
    void appendOrdered(QString item) { appendItem<MarkdownBlock::OrderedList>(std::move(item)); }

    // The item joins the list that is the last block, if that list is of its kind; otherwise it
    // starts a new list (any block appended in between ends a list).
    template <typename List>
    void appendItem(QString item)
    {
        if (!m_blocks.isEmpty()) {
            if (auto* list = m_blocks.last().as<List>()) {
                list->items.append(std::move(item));
                return;
            }
        }
        m_blocks.append(MarkdownBlock(List {{std::move(item)}}));
    }

    Lines m_lines;
    size_t m_index = 0;
    QList<MarkdownBlock> m_blocks;
    std::vector<QStringView> m_paragraph;
};
}

namespace MarkdownParser {
QList<MarkdownBlock> parse(const QString& text)
{
    return Parser(text).run();
}
}
