#pragma once

#include <QString>

// Text measured and cut in user-perceived characters (grapheme clusters), so a cut never splits
// an emoji, a flag or a letter from its accent.
namespace GraphemeText {
qsizetype length(const QString& text);
QString left(const QString& text, qsizetype count); // the first `count` characters
// Whether the text holds at least `count` characters, reading only as far as it must: a long
// reply is not measured whole to learn that it holds a few.
bool atLeast(const QString& text, qsizetype count);
// Trims spaces and tabs (Unicode space separators) but keeps line breaks.
QString trimmedWhitespace(const QString& text);
// Trims every kind of white space, line breaks included.
QString trimmedWhitespaceAndNewlines(const QString& text);
}
