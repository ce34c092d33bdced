/*
 * Reads a block's texts back out of whichever alternative its variant holds, and hashes the block
 * by that alternative and its payload. Asking for something the kind does not have gives an empty
 * result, not an error. inlineTexts builds on text and items, and callers match its results to the
 * block's parts by position alone, so its order must hold.
 */
#include "markdown/MarkdownBlock.h"

namespace {
// Each add folds into the seed the one before left, so the order of the calls is part of the hash.
struct Hasher {
    size_t seed;

    void add(qsizetype number) { seed = qHashMulti(seed, number); }
    void add(const QString& text) { seed = qHashMulti(seed, text); }
    void add(const QStringList& list)
    {
        // The length goes in first so that neighbouring lists cannot run together: headers a, b
        // with a row c feed 2, a, b, 1, 1, c, while headers a with a row b, c feed 1, a, 1, 2, b,
        // c.
        add(list.size());
        for (const QString& text : list)
            add(text);
    }

    void operator()(const MarkdownBlock::Paragraph& block) { add(block.text); }
    void operator()(const MarkdownBlock::Heading& block)
    {
        add(block.level);
        add(block.content);
    }
    void operator()(const MarkdownBlock::UnorderedList& block) { add(block.items); }
    void operator()(const MarkdownBlock::OrderedList& block) { add(block.items); }
    void operator()(const MarkdownBlock::Code& block)
    {
        add(block.language.has_value() ? 1 : 0);
        if (block.language)
            add(*block.language);
        add(block.content);
    }
    void operator()(const MarkdownBlock::Quote& block) { add(block.text); }
    void operator()(const MarkdownBlock::Divider&) { }
    void operator()(const MarkdownBlock::Table& block)
    {
        add(block.headers);
        add(block.rows.size());
        for (const QStringList& row : block.rows)
            add(row);
    }
};
}

QString MarkdownBlock::text() const
{
    if (const auto* block = as<Paragraph>())
        return block->text;
    if (const auto* block = as<Heading>())
        return block->content;
    if (const auto* block = as<Code>())
        return block->content;
    if (const auto* block = as<Quote>())
        return block->text;
    return {};
}

QStringList MarkdownBlock::items() const
{
    if (const auto* block = as<UnorderedList>())
        return block->items;
    if (const auto* block = as<OrderedList>())
        return block->items;
    return {};
}

QStringList MarkdownBlock::inlineTexts() const
{
    switch (kind()) {
    case Kind::Paragraph:
    case Kind::Heading:
    case Kind::Quote: return {text()};
    case Kind::UnorderedList:
    case Kind::OrderedList: return items();
    case Kind::Table: {
        const Table* table = as<Table>();
        QStringList texts = table->headers;
        for (const QStringList& row : table->rows)
            texts += row;
        return texts;
    }
    case Kind::Code:
    case Kind::Divider: break;
    }
    return {};
}

size_t qHash(const MarkdownBlock& block, size_t seed)
{
    // Starting from the index keeps a paragraph and a quote with the same text apart; a divider
    // adds nothing more.
    Hasher hasher {qHashMulti(seed, block.value().index())};
    std::visit(hasher, block.value());
    return hasher.seed;
}
