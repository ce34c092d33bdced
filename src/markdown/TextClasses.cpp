/*
 * Classifies characters for the parser and trims views with them. ASCII is decided by direct
 * comparison; beyond it Qt answers for trimming and ICU for white space and numbers.
 */
#include "markdown/TextClasses.h"

#include <QChar>
#include <unicode/uchar.h>

namespace TextClasses {
bool isTrimmable(char16_t unit)
{
    if (unit < 0x80)
        return unit == u' ' || unit == u'\t';
    return QChar::category(char32_t(unit)) == QChar::Separator_Space;
}

bool isWhiteSpace(char32_t codePoint)
{
    if (codePoint < 0x80)
        return codePoint == u' ' || (codePoint >= 0x09 && codePoint <= 0x0D);
    return u_isUWhiteSpace(UChar32(codePoint));
}

bool isNumber(char32_t codePoint)
{
    if (codePoint < 0x80)
        return codePoint >= u'0' && codePoint <= u'9';
    // QChar::isNumber misses the numeric ideographs (一, 二, 万 …); ICU's numeric type has them.
    return u_getIntPropertyValue(UChar32(codePoint), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

char32_t codePointAt(QStringView text, qsizetype position)
{
    // `position` must lie inside the text; only the unit after it is bounds-checked.
    const QChar unit = text.at(position);
    if (unit.isHighSurrogate() && position + 1 < text.size() && text.at(position + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(unit, text.at(position + 1));
    return unit.unicode();
}

QStringView trimmed(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmable(text.at(begin).unicode()))
        ++begin;
    // Stopping at `begin` makes a text of nothing but blanks an empty view. The result shares the
    // caller's storage.
    while (end > begin && isTrimmable(text.at(end - 1).unicode()))
        --end;
    return text.sliced(begin, end - begin);
}
}
