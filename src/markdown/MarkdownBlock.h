#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

// One block of a finished reply, as the block parser reads it. The eight alternatives keep
// this order: it is the alternative index that hashing starts with.
class MarkdownBlock {
public:
    struct Paragraph {
        QString text; // never empty
        friend bool operator==(const Paragraph&, const Paragraph&) = default;
    };
    struct Heading {
        int level = 1; // 1, 2 or 3
        QString content;
        friend bool operator==(const Heading&, const Heading&) = default;
    };
    struct UnorderedList {
        QStringList items; // in order, none empty
        friend bool operator==(const UnorderedList&, const UnorderedList&) = default;
    };
    struct OrderedList {
        QStringList items; // in order, none empty; the numbers written in the text are not kept
        friend bool operator==(const OrderedList&, const OrderedList&) = default;
    };
    struct Code {
        std::optional<QString> language; // never empty when present
        QString content;                 // may be empty
        friend bool operator==(const Code&, const Code&) = default;
    };
    struct Quote {
        QString text; // may be empty
        friend bool operator==(const Quote&, const Quote&) = default;
    };
    struct Divider {
        friend bool operator==(const Divider&, const Divider&) = default;
    };
    struct Table {
        QStringList headers;     // at least 2
        QList<QStringList> rows; // each exactly as long as headers
        friend bool operator==(const Table&, const Table&) = default;
    };
    using Value = std::variant<Paragraph, Heading, UnorderedList, OrderedList, Code, Quote, Divider, Table>;

    // The alternative, numbered as the variant's index.
    enum class Kind { Paragraph, Heading, UnorderedList, OrderedList, Code, Quote, Divider, Table };

    MarkdownBlock() : m_value(Divider {}) { }
    MarkdownBlock(Value value) : m_value(std::move(value)) { }

    static MarkdownBlock paragraph(QString text) { return MarkdownBlock(Paragraph {std::move(text)}); }
    static MarkdownBlock heading(int level, QString content) { return MarkdownBlock(Heading {level, std::move(content)}); }
    static MarkdownBlock unorderedList(QStringList items) { return MarkdownBlock(UnorderedList {std::move(items)}); }
    static MarkdownBlock orderedList(QStringList items) { return MarkdownBlock(OrderedList {std::move(items)}); }
    static MarkdownBlock code(std::optional<QString> language, QString content)
    {
        return MarkdownBlock(Code {std::move(language), std::move(content)});
    }
    static MarkdownBlock quote(QString text) { return MarkdownBlock(Quote {std::move(text)}); }
    static MarkdownBlock divider() { return MarkdownBlock(Divider {}); }
    static MarkdownBlock table(QStringList headers, QList<QStringList> rows)
    {
        return MarkdownBlock(Table {std::move(headers), std::move(rows)});
    }

    Kind kind() const { return Kind(m_value.index()); }
    const Value& value() const { return m_value; }
    Value& value() { return m_value; }

    template <typename Alternative>
    const Alternative* as() const { return std::get_if<Alternative>(&m_value); }
    template <typename Alternative>
    Alternative* as() { return std::get_if<Alternative>(&m_value); }

    // The block's one text: a paragraph's or quote's text, a heading's content, a code block's
    // content; empty for lists, dividers and tables.
    QString text() const;
    // The items of either list; empty for other blocks.
    QStringList items() const;
    // Every text the block shows with inline styling, in a fixed order: a paragraph's, heading's
    // or quote's text; the items; a table's headers, then its rows cell by cell. Code shows its
    // content verbatim and a divider shows none, so both give nothing.
    QStringList inlineTexts() const;

    friend bool operator==(const MarkdownBlock& a, const MarkdownBlock& b) { return a.m_value == b.m_value; }
    friend bool operator!=(const MarkdownBlock& a, const MarkdownBlock& b) { return !(a == b); }

private:
    Value m_value;
};

// The alternative index, then the payload in declaration order: a list as its length followed by
// its elements, the optional language as a presence marker followed by the text when present.
size_t qHash(const MarkdownBlock& block, size_t seed = 0);
