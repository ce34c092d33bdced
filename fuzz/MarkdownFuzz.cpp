// Any reply text through the block parser and the inline styling of every block text: no crash,
// the same blocks twice, the block invariants, styled text that stays inside its source and whose
// rich text form holds no tag that could load anything, and the same styling whether the texts
// are read one by one or together.
#include "FuzzSupport.h"
#include "markdown/InlineMarkdown.h"
#include "markdown/MarkdownParser.h"

using FuzzSupport::check;

namespace {
void checkStyled(const QString& source)
{
    const StyledText styled = asMarkdown(source);
    check(styled.text.size() <= source.size(), "styled text is never longer than its source", source);
    for (const StyledRange& range : styled.ranges)
        check(range.start >= 0 && range.length > 0 && range.start + range.length <= styled.text.size(),
              "every range lies inside the styled text", source);
    check(!styled.toHtml().contains(QStringLiteral("<img"), Qt::CaseInsensitive), "rich text holds no image tag", source);
}

void checkBlock(const MarkdownBlock& block, const QString& source, QStringList& shown)
{
    if (const auto* paragraph = block.as<MarkdownBlock::Paragraph>())
        check(!paragraph->text.isEmpty(), "a paragraph is never empty", source);
    if (const auto* heading = block.as<MarkdownBlock::Heading>())
        check(heading->level >= 1 && heading->level <= 3, "a heading level is 1 to 3", source);
    for (const QString& item : block.items())
        check(!item.isEmpty(), "a list item is never empty", source);
    if (const auto* code = block.as<MarkdownBlock::Code>())
        check(!code->language || !code->language->isEmpty(), "a present language is never empty", source);
    if (const auto* table = block.as<MarkdownBlock::Table>()) {
        check(table->headers.size() >= 2, "a table has at least two headers", source);
        for (const QStringList& row : table->rows)
            check(row.size() == table->headers.size(), "a row is exactly as long as the headers", source);
    }
    // What the block model styles: every text a block shows, code excepted.
    shown += block.inlineTexts();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(FuzzSupport::bytes(data, size));
    const QList<MarkdownBlock> blocks = MarkdownParser::parse(text);
    check(MarkdownParser::parse(text) == blocks, "the same text gives the same blocks", text);
    QStringList shown;
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        checkBlock(blocks.at(i), text, shown);
        for (qsizetype j = i + 1; j < blocks.size(); ++j)
            check(blocks.at(i) != blocks.at(j) || qHash(blocks.at(i), 1) == qHash(blocks.at(j), 1),
                  "equal blocks hash equally", text);
    }
    // The block model reads all shown texts at once; each must come out as it does alone.
    const QList<StyledText> together = asMarkdown(shown);
    check(together.size() == shown.size(), "one styled text for every text", text);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        checkStyled(shown.at(i));
        check(together.at(i) == asMarkdown(shown.at(i)), "texts read together read as alone", shown.at(i));
    }
    checkStyled(text);
    return 0;
}
