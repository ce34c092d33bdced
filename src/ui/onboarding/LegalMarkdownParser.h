#pragma once

#include <QHash>
#include <QList>
#include <QString>

// The block parser of the legal documents: a small line-based reader of its own, apart from the
// chat's Markdown. It knows headings (levels 1 to 3), paragraphs, one-line bullets and fenced
// code, and turns table rows into paragraphs. Any text is accepted; every rule tests the raw
// line, so an indented line is always paragraph text (or code inside a fence).
namespace LegalMarkdownParser {

struct Block {
    enum class Kind { heading, paragraph, bullet, code };

    Kind kind = Kind::paragraph;
    int level = 0; // 1 to 3 for a heading, 0 otherwise
    QString text;  // a code block's lines joined with line feeds

    friend bool operator==(const Block&, const Block&) = default;
    friend size_t qHash(const Block& block, size_t seed = 0)
    {
        return qHashMulti(seed, int(block.kind), block.level, block.text);
    }
};

// One pass over the lines, prefix tests only. Each of LF, VT, FF, CR, U+0085, U+2028 and U+2029
// ends a line by itself (CR LF leaves an empty line between the two).
QList<Block> blocks(const QString& text);

// The line breaks above.
bool isLineBreak(QChar c);
}
