#pragma once

#include "markdown/StyledText.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Inline Markdown of one block text: emphasis and strong emphasis (CommonMark's flanking rules),
// code spans, ~~strikethrough~~, inline links with titles, <autolinks>, backslash escapes and
// character references. No block syntax at all: "# x", "- x", "> x" or a fence stay text, and
// the whole text is one run of inline content. White space comes back exactly as written
// (runs of spaces, trailing spaces and tabs before a line break, CR LF as CR LF). Raw HTML stays
// text; an image shows its alt text, unstyled, and nothing is loaded.
//
// Never fails: a text the reader rejects comes back whole and unstyled. The result is never
// longer than the text, and every range lies inside it.
StyledText asMarkdown(const QString& text);

// The same for many texts in one reading (what a whole reply needs): each text gives what it
// gives alone, and nothing of one reaches into another.
QList<StyledText> asMarkdown(const QStringList& texts);

namespace InlineMarkdown {
// Whether the text holds a character that can begin inline syntax; asMarkdown hands a text
// without one back as it is.
bool mayHoldMarkup(QStringView text);

// asMarkdown without that shortcut: every text goes through the reader.
StyledText read(const QString& text);
QList<StyledText> read(const QStringList& texts);
}
