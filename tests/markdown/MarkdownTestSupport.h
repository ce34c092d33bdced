/*
 * Turns Markdown values into readable text when a check fails, builds expected blocks in few words
 * and makes random input for generated tests. googletest calls the PrintTo overloads by
 * argument-dependent lookup, so they stand outside the namespace, beside the types they print. The
 * builders inside it forward to MarkdownBlock's own factories, so expected values are made by the
 * same type that the parser returns. Random texts draw their separators from the shared list of
 * line breaks.
 */
#pragma once

#include "markdown/MarkdownBlock.h"
#include "markdown/StyledText.h"

#include <QStringList>
#include <ostream>
#include <random>

// Readable failures and short spellings for the Markdown tests.
inline std::ostream& operator<<(std::ostream& out, const QString& text)
{
    // The quotes make leading and trailing white space visible in a failure message.
    return out << '"' << text.toUtf8().toStdString() << '"';
}

inline void PrintTo(const MarkdownBlock& block, std::ostream* out)
{
    // A comma follows each item, so a list holding one empty string prints as ["",] and differs
    // from the empty list [].
    const auto list = [out](const QStringList& items) {
        *out << '[';
        for (const QString& item : items)
            *out << item << ',';
        *out << ']';
    };
    // kind() settles which alternative is held, so the branches use the pointer from as() without
    // testing it.
    switch (block.kind()) {
    case MarkdownBlock::Kind::Paragraph: *out << "paragraph " << block.text(); break;
    case MarkdownBlock::Kind::Heading:
        *out << "heading " << block.as<MarkdownBlock::Heading>()->level << ' ' << block.text();
        break;
    case MarkdownBlock::Kind::UnorderedList: *out << "unorderedList "; list(block.items()); break;
    case MarkdownBlock::Kind::OrderedList: *out << "orderedList "; list(block.items()); break;
    case MarkdownBlock::Kind::Code: {
        const auto* code = block.as<MarkdownBlock::Code>();
        *out << "code ";
        // Keeps a missing language apart from an empty one, which would print as "".
        if (code->language)
            *out << *code->language;
        else
            *out << "(none)";
        *out << ' ' << code->content;
        break;
    }
    case MarkdownBlock::Kind::Quote: *out << "quote " << block.text(); break;
    case MarkdownBlock::Kind::Divider: *out << "divider"; break;
    case MarkdownBlock::Kind::Table: {
        const auto* table = block.as<MarkdownBlock::Table>();
        *out << "table ";
        list(table->headers);
        for (const QStringList& row : table->rows)
            list(row);
        break;
    }
    }
}

inline void PrintTo(const StyledRange& range, std::ostream* out)
{
    // Indexed by the numeric value of the style, so the names must stay in the order of the enum,
    // and a new style needs a name here or the lookup runs past the array.
    static const char* names[] = {"emphasis", "strong", "code", "strikethrough", "link"};
    *out << names[int(range.style)] << '@' << range.start << '+' << range.length;
    if (!range.target.isEmpty())
        *out << "->" << range.target;
}

namespace MarkdownTesting {
inline MarkdownBlock paragraph(const QString& text) { return MarkdownBlock::paragraph(text); }
inline MarkdownBlock heading(int level, const QString& text) { return MarkdownBlock::heading(level, text); }
inline MarkdownBlock bullets(const QStringList& items) { return MarkdownBlock::unorderedList(items); }
inline MarkdownBlock numbered(const QStringList& items) { return MarkdownBlock::orderedList(items); }
// With one argument the language is unset, not empty; the overload with two takes the language
// first.
inline MarkdownBlock code(const QString& content) { return MarkdownBlock::code(std::nullopt, content); }
inline MarkdownBlock code(const QString& language, const QString& content)
{
    return MarkdownBlock::code(language, content);
}
inline MarkdownBlock quote(const QString& text) { return MarkdownBlock::quote(text); }
inline MarkdownBlock divider() { return MarkdownBlock::divider(); }
inline MarkdownBlock table(const QStringList& headers, const QList<QStringList>& rows = {})
{
    return MarkdownBlock::table(headers, rows);
}

// Lines joined with line feeds.
inline QString lines(const QStringList& lines) { return lines.join(u'\n'); }

// Every line-break code point the parser cuts at.
inline const QList<char16_t>& lineBreaks()
{
    // CR and LF are separate entries, so a CR LF pair counts as two breaks.
    static const QList<char16_t> breaks {u'\n', u'\v', u'\f', u'\r', 0x85, 0x2028, 0x2029};
    return breaks;
}

// A text of `lines` random lines, each of up to `width` pieces drawn from `pieces`, the lines
// separated by random line-break characters.
inline QString randomText(std::mt19937& random, const QStringList& pieces, int lines, int width)
{
    QString text;
    for (int line = 0; line < lines; ++line) {
        // Separators go between lines, so one line gets none.
        if (line > 0)
            text += QChar(lineBreaks().at(random() % lineBreaks().size()));
        // The count runs from 0 to width inclusive; a draw of 0 leaves an empty line.
        const int count = int(random() % (width + 1));
        for (int i = 0; i < count; ++i)
            text += pieces.at(random() % pieces.size());
    }
    return text;
}
}
