// md4c's block reading as a second opinion: on texts where our dialect and CommonMark with
// tables mean the same thing, both must give the same blocks. A difference is a fault in one of
// the two readings; the generator is only fixed when a text left the common subset.
#include "MarkdownTestSupport.h"

#include "markdown/MarkdownParser.h"

#include <gtest/gtest.h>
#include <functional>
#include <md4c.h>

using namespace MarkdownTesting;

namespace {
// Blocks from md4c's events: paragraphs, headings, tight lists, one-paragraph quotes, fenced
// code, dividers and tables. Soft breaks read as single spaces, as our paragraphs join lines.
class Md4cBlocks {
public:
    // Runs md4c over the text and returns the collected blocks. md4c is a C library that takes
    // plain function pointers, so the callbacks are lambdas without captures and get the reader
    // through the user data pointer.
    static QList<MarkdownBlock> read(const QString& text)
    {
        const QByteArray utf8 = text.toUtf8();
        Md4cBlocks reader;
        // The empty braces zero the struct, which leaves the optional callbacks null.
        MD_PARSER parser {};
        // Tables are an extension of CommonMark and must be switched on; all other extensions stay
        // off.
        parser.flags = MD_FLAG_TABLES;
        parser.enter_block = [](MD_BLOCKTYPE type, void* detail, void* self) {
            return static_cast<Md4cBlocks*>(self)->enter(type, detail);
        };
        parser.leave_block = [](MD_BLOCKTYPE type, void*, void* self) { return static_cast<Md4cBlocks*>(self)->leave(type); };
        // Spans say nothing about blocks, and their words still arrive through the text callback.
        // Returning 0 lets the parse go on.
        parser.enter_span = [](MD_SPANTYPE, void*, void*) { return 0; };
        parser.leave_span = [](MD_SPANTYPE, void*, void*) { return 0; };
        parser.text = [](MD_TEXTTYPE type, const MD_CHAR* data, MD_SIZE size, void* self) {
            auto* reader = static_cast<Md4cBlocks*>(self);
            // The text of one block can come in several pieces that are not zero-terminated, so it
            // is appended and measured by size.
            reader->m_text += type == MD_TEXT_SOFTBR ? QStringLiteral(" ") : QString::fromUtf8(data, qsizetype(size));
            return 0;
        };
        // An EXPECT, because ASSERT can only return from a void function.
        EXPECT_EQ(md_parse(utf8.constData(), MD_SIZE(utf8.size()), &parser, &reader), 0);
        return reader.m_blocks;
    }

private:
    int enter(MD_BLOCKTYPE type, void* detail)
    {
        // Clearing on entry and on leave means that a block sees only the text since the last
        // block event.
        m_text.clear();
        switch (type) {
        case MD_BLOCK_H: m_level = int(static_cast<MD_BLOCK_H_DETAIL*>(detail)->level); break;
        case MD_BLOCK_UL:
        case MD_BLOCK_OL: m_items.clear(); break;
        case MD_BLOCK_QUOTE: m_inQuote = true; break;
        case MD_BLOCK_CODE: {
            const MD_ATTRIBUTE& lang = static_cast<MD_BLOCK_CODE_DETAIL*>(detail)->lang;
            // No language is nullopt, not an empty string, since the comparison with our parser
            // would tell them apart.
            m_language = lang.size > 0 ? std::optional(QString::fromUtf8(lang.text, lang.size)) : std::nullopt;
            break;
        }
        case MD_BLOCK_TABLE:
            m_headers.clear();
            m_rows.clear();
            break;
        case MD_BLOCK_TR: m_cells.clear(); break;
        default: break;
        }
        return 0;
    }

    int leave(MD_BLOCKTYPE type)
    {
        switch (type) {
        case MD_BLOCK_P:
            // The words of a quote are kept until the quote itself ends. The generator writes
            // quotes of one line, so there is one paragraph to keep.
            if (m_inQuote)
                m_quote = m_text;
            else
                m_blocks.append(paragraph(m_text));
            break;
        case MD_BLOCK_H: m_blocks.append(heading(m_level, m_text)); break;
        // md4c reports no paragraphs inside tight lists, so the item's words are still in m_text
        // here.
        case MD_BLOCK_LI: m_items.append(m_text); break;
        case MD_BLOCK_UL: m_blocks.append(bullets(m_items)); break;
        case MD_BLOCK_OL: m_blocks.append(numbered(m_items)); break;
        case MD_BLOCK_QUOTE:
            m_blocks.append(quote(m_quote));
            m_inQuote = false;
            break;
        case MD_BLOCK_CODE: {
            QString content = m_text;
            // md4c ends every code line with a newline; the last one goes, so "a\nb\n" becomes
            // "a\nb". A block without lines stays empty.
            if (content.endsWith(u'\n'))
                content.chop(1);
            m_blocks.append(MarkdownBlock::code(m_language, content));
            break;
        }
        case MD_BLOCK_HR: m_blocks.append(divider()); break;
        case MD_BLOCK_TH:
        case MD_BLOCK_TD: m_cells.append(m_text); break;
        case MD_BLOCK_TR:
            // The header row comes first, and m_headers was emptied when the table began, so the
            // first row to end fills it.
            if (m_headers.isEmpty())
                m_headers = m_cells;
            else
                m_rows.append(m_cells);
            break;
        case MD_BLOCK_TABLE: m_blocks.append(table(m_headers, m_rows)); break;
        default: break;
        }
        m_text.clear();
        return 0;
    }

    QList<MarkdownBlock> m_blocks;
    QString m_text;
    int m_level = 0;
    QStringList m_items;
    bool m_inQuote = false;
    QString m_quote;
    std::optional<QString> m_language;
    QStringList m_headers;
    QList<QStringList> m_rows;
    QStringList m_cells;
};

// Texts in the subset both dialects read alike: blocks separated by one blank line.
class SubsetText {
public:
    explicit SubsetText(quint32 seed) : m_random(seed) { }

    QString next()
    {
        QStringList blocks;
        enum Kind { Paragraph, Heading, Divider, Bullets, Numbers, Quote, Code, Table, KindCount };
        int previous = -1;
        const int count = 1 + pick(7);
        // Counts finished blocks, so a kind that is turned down is drawn again and the text still
        // gets its 1 to 7 blocks.
        while (blocks.size() < count) {
            const int kind = pick(KindCount);
            if ((kind == Bullets || kind == Numbers) && kind == previous)
                continue; // md4c would join them into one loose list
            previous = kind;
            switch (kind) {
            case Paragraph: {
                QStringList lines;
                for (int i = 0, n = 1 + pick(3); i < n; ++i)
                    lines.append(words());
                blocks.append(lines.join(u'\n'));
                break;
            }
            case Heading: blocks.append(QString(1 + pick(3), u'#') + u' ' + words()); break;
            case Divider: blocks.append(QStringLiteral("---")); break;
            case Bullets:
            case Numbers: {
                QStringList items;
                for (int i = 0, n = 1 + pick(4); i < n; ++i)
                    items.append((kind == Bullets ? QStringLiteral("- ") : QString::number(i + 1) + QStringLiteral(". ")) + words());
                blocks.append(items.join(u'\n'));
                break;
            }
            case Quote: blocks.append(QStringLiteral("> ") + words()); break;
            case Code: {
                QStringList lines {QStringLiteral("```") + (pick(2) ? word() : QString())};
                // None to three lines, with up to three leading blanks that must survive in the
                // content.
                for (int i = 0, n = pick(4); i < n; ++i)
                    lines.append(QString(pick(4), u' ') + words());
                lines.append(QStringLiteral("```"));
                blocks.append(lines.join(u'\n'));
                break;
            }
            case Table: {
                // At least two columns, so that a row without outer pipes still has a pipe in it.
                const int columns = 2 + pick(3);
                const bool outerPipes = pick(2);
                const auto row = [&](const std::function<QString()>& cell) {
                    QStringList cells;
                    for (int c = 0; c < columns; ++c)
                        cells.append(cell());
                    const QString inner = cells.join(QStringLiteral(" | "));
                    return outerPipes ? QStringLiteral("| ") + inner + QStringLiteral(" |") : inner;
                };
                QStringList lines {row([this] { return words(); }), row([] { return QStringLiteral("---"); })};
                for (int i = 0, n = pick(4); i < n; ++i)
                    lines.append(row([this] { return words(); }));
                blocks.append(lines.join(u'\n'));
                break;
            }
            }
        }
        // The blank line matters: a --- directly under a paragraph would turn it into a heading.
        return blocks.join(QStringLiteral("\n\n"));
    }

private:
    // The remainder gives 0 to bound - 1, so bound must be positive. Unlike the standard
    // distributions, it gives the same numbers with every standard library.
    int pick(int bound) { return int(m_random() % quint32(bound)); }
    // One to eight letters from a to z, so no word can contain markup, an entity or an escape.
    QString word()
    {
        QString word;
        for (int i = 0, n = 1 + pick(8); i < n; ++i)
            word += QChar(u'a' + pick(26));
        return word;
    }
    QString words()
    {
        QStringList list;
        for (int i = 0, n = 1 + pick(5); i < n; ++i)
            list.append(word());
        return list.join(u' ');
    }

    std::mt19937 m_random;
};

TEST(BlockParserOracle, md4cReadsTheCommonSubsetAlike)
{
    // With a fixed seed the same texts come in every run, so a failure can be repeated.
    SubsetText texts(7);
    for (int round = 0; round < 1500; ++round) {
        const QString text = texts.next();
        // Stops at the first text that the two read differently and prints it.
        ASSERT_EQ(MarkdownParser::parse(text), Md4cBlocks::read(text)) << "text:\n" << text;
    }
}
}
