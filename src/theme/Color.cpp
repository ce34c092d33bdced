/*
 * Turns hexadecimal text into colours and scales their opacity. fromHex() trims the text, scans it
 * as one number and cuts three 8-bit channels from it; the form with two texts does so once per
 * appearance.
 */
#include "theme/Color.h"

#include "theme/HexText.h"

#include <limits>

namespace {
// An unsigned 64-bit hexadecimal scan: leading white space skipped, an optional "0x" or "0X"
// prefix, then at least one digit; a value too large for 64 bits saturates.
std::optional<quint64> scanHex(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i].isSpace())
        ++i;
    if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X'))
        i += 2;
    if (i >= n || HexText::digitValue(text[i]) < 0)
        return std::nullopt;
    quint64 value = 0;
    constexpr quint64 max = std::numeric_limits<quint64>::max();
    for (; i < n; ++i) {
        const int digit = HexText::digitValue(text[i]);
        if (digit < 0)
            break;
        // Tested before shifting, since a value above max >> 4 would lose its top bits. max is
        // itself above that bound, so a saturated value stays saturated.
        value = value > (max >> 4) ? max : (value << 4) + quint64(digit);
    }
    return value;
}
} // namespace

Color Color::fromHex(QStringView hex)
{
    const QStringView number = HexText::trimmed(hex, u"# ");
    if (number.isEmpty())
        return clear();
    const std::optional<quint64> value = scanHex(number);
    if (!value)
        return clear();
    // "10A37F" gives 16, 163 and 127 over 255. A short "FFF" is not widened: it reads as 0x000FFF,
    // with red 0.
    auto channel = [&](int shift) { return double((*value >> shift) & 0xFF) / 255.0; };
    return Color(ThemeColor(channel(16), channel(8), channel(0), 1));
}

Color Color::fromHex(QStringView lightHex, QStringView darkHex)
{
    return {fromHex(lightHex).light(), fromHex(darkHex).light()};
}

Color Color::opacity(double factor) const
{
    ThemeColor light = m_light;
    ThemeColor dark = m_dark;
    light.a *= factor;
    dark.a *= factor;
    return {light, dark};
}
