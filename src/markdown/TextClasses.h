#pragma once

#include <QStringView>

// The character classes the block parser decides by. They are tested on the first code point of
// a user-perceived character (grapheme cluster): a digit carrying a combining mark is still a
// number character, a space carrying one is still white space.
namespace TextClasses {
// The characters that end a line, each one a separator of its own: LF, VT, FF, CR, NEL, LS, PS.
constexpr bool isLineBreak(char16_t unit)
{
    return (unit >= 0x0A && unit <= 0x0D) || unit == 0x85 || unit == 0x2028 || unit == 0x2029;
}

// What trimming removes: the tab and the space separators (general category Zs). Line breaks
// and zero-width characters are not among them. All of them lie in the BMP.
bool isTrimmable(char16_t unit);

// The Unicode White_Space property: the tab, the spaces, and the line-break characters.
bool isWhiteSpace(char32_t codePoint);

// A code point with a Unicode numeric type (digits of every script, fractions, Han numerals,
// Roman numeral signs).
bool isNumber(char32_t codePoint);

// The code point starting at `position` (a lone surrogate stands for itself).
char32_t codePointAt(QStringView text, qsizetype position);

// `text` without trimmable characters at either end.
QStringView trimmed(QStringView text);
}
