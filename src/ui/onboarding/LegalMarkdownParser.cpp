/*
 * Splits a text into lines and turns them into blocks in a single pass. blocks cuts at each line
 * break and feeds the pieces to a Reader, whose state is the open paragraph, the open code lines
 * and whether a fence is open. Whatever starts a new block first flushes the paragraph, which
 * keeps the blocks in source order. finish must come last, once, because it emits what is still
 * open and moves the result out.
 */
#include "ui/onboarding/LegalMarkdownParser.h"

#include <QStringList>
#include <QStringView>

namespace LegalMarkdownParser {
namespace {
// Spaces, tabs and the other Unicode space separators; not line breaks.
bool isBlank(QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; }

QStringView trimmedBlanks(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text.at(start)))
        ++start;
    while (end > start && isBlank(text.at(end - 1)))
        --end;
    return text.sliced(start, end - start);
}

// White space and line breaks (QChar::isSpace covers both).
bool isWhiteOnly(QStringView text)
{
    for (QChar c : text)
        if (!c.isSpace())
            return false;
    return true;
}

// An empty cell passes too, so a row of blank cells is dropped like a separator row.
bool onlyRuleCharacters(QStringView cell)
{
    for (QChar c : cell)
        if (c != u'-' && c != u':')
            return false;
    return true;
}

// The lines joined with `separator`, in one allocation.
QString joined(const QList<QStringView>& lines, QChar separator)
{
    // Line lengths plus one separator between neighbours: three lines of 4 characters need 2 + 12
    // = 14.
    qsizetype size = lines.isEmpty() ? 0 : lines.size() - 1;
    for (QStringView line : lines)
        size += line.size();
    QString text;
    text.reserve(size);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text.append(separator);
        text.append(lines.at(i));
    }
    return text;
}

// Reads the lines of one text, which outlives the reader: the buffers hold views into it.
class Reader {
public:
    void line(QStringView line)
    {
        // The fence test comes before the code test, or a block could never close. Text after the
        // backticks, such as a language name, is dropped.
        if (line.startsWith(u"```")) {
            if (m_inCode) {
                m_result.append({Block::Kind::code, 0, joined(m_code, u'\n')});
                m_code.clear();
            } else {
                flushParagraph();
            }
            m_inCode = !m_inCode;
        } else if (m_inCode) {
            // Tested ahead of the other rules, so that a "#" or "- " line inside a fence stays
            // code.
            m_code.append(line);
        } else if (line.startsWith(u'#')) {
            heading(line);
        } else if (line.startsWith(u"- ") || line.startsWith(u"* ")) {
            flushParagraph();
            // The marker needs its space: "- item" gives "item", while "-item" falls through to
            // paragraph text.
            m_result.append({Block::Kind::bullet, 0, line.sliced(2).toString()});
        } else if (isWhiteOnly(line)) {
            flushParagraph();
        } else if (line.startsWith(u'|')) {
            tableRow(line);
        } else {
            m_paragraph.append(line);
        }
    }

    QList<Block> finish()
    {
        // A fence left open at the end still yields its lines. One with no lines yields nothing,
        // whereas a closed empty fence gives an empty code block.
        if (!m_code.isEmpty())
            m_result.append({Block::Kind::code, 0, joined(m_code, u'\n')});
        flushParagraph();
        return std::move(m_result);
    }

private:
    void heading(QStringView line)
    {
        flushParagraph();
        qsizetype hashes = 0;
        while (hashes < line.size() && line.at(hashes) == u'#')
            ++hashes;
        // "## Scope" has two hashes, so it gets level 2 and the text "Scope".
        const int level = int(qMin<qsizetype>(hashes, 3));
        m_result.append({Block::Kind::heading, level, trimmedBlanks(line.sliced(level)).toString()});
    }

    void tableRow(QStringView line)
    {
        QStringList cells;
        bool content = false;
        // Skipping empty parts removes the pieces outside the outer bars: "| a | b |" leaves two
        // cells and becomes "a — b".
        for (QStringView piece : line.split(u'|', Qt::SkipEmptyParts)) {
            const QStringView cell = trimmedBlanks(piece);
            content = content || !onlyRuleCharacters(cell);
            cells.append(cell.toString());
        }
        // A separator row (or one without cells) is dropped and leaves the paragraph open.
        if (!content)
            return;
        flushParagraph();
        m_result.append({Block::Kind::paragraph, 0, cells.join(QStringLiteral(" \u2014 "))});
    }

    void flushParagraph()
    {
        if (m_paragraph.isEmpty())
            return;
        QString text = joined(m_paragraph, u' ');
        // Emptied before the early return below, so no old line can leak into the next paragraph.
        m_paragraph.clear();
        qsizetype start = 0;
        qsizetype end = text.size();
        while (start < end && text.at(start).isSpace())
            ++start;
        while (end > start && text.at(end - 1).isSpace())
            --end;
        if (end == start)
            return;
        // Slices only when there is something to trim, and otherwise passes the joined text on
        // without a copy.
        if (start > 0 || end < text.size())
            text = text.sliced(start, end - start);
        m_result.append({Block::Kind::paragraph, 0, std::move(text)});
    }

    QList<Block> m_result;
    QList<QStringView> m_paragraph;
    QList<QStringView> m_code;
    bool m_inCode = false;
};
}

bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x85: case 0x2028: case 0x2029:
        return true;
    default:
        return false;
    }
}

QList<Block> blocks(const QString& text)
{
    Reader reader;
    const QStringView all(text);
    qsizetype start = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (isLineBreak(all.at(i))) {
            reader.line(all.sliced(start, i - start));
            start = i + 1;
        }
    }
    // The rest after the last break is a line too, possibly an empty one. An empty text thus gives
    // one empty line and no blocks.
    reader.line(all.sliced(start));
    return reader.finish();
}
}
