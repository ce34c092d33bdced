#pragma once

#include "markdown/MarkdownBlock.h"

#include <QList>
#include <QString>

// The line-based block parser for finished replies. It is not CommonMark: it knows fenced code,
// pipe tables, blank lines, dividers, headings, bullet and numbered lists, quotes and paragraphs,
// and nothing else. Inline syntax stays in the block texts (asMarkdown styles it later).
//
// Pure and total: every text gives a result (the empty text none), nothing is kept between calls
// and nothing is cached. One pass over the lines; a line is only looked at again by the table
// test, which reads the next line.
namespace MarkdownParser {
QList<MarkdownBlock> parse(const QString& text);
}
