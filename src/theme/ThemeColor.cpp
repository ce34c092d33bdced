#include "theme/ThemeColor.h"

#include "theme/HexText.h"
#include "theme/ThemeJson.h"

#include <QJsonValue>
#include <algorithm>
#include <cmath>

namespace {
struct ParsedHex {
    double r;
    double g;
    double b;
    std::optional<double> a; // present only when the text carried alpha digits
};

std::optional<ParsedHex> parseHex(QStringView text)
{
    const QStringView digits = HexText::trimmed(text, u"# \t\n\r");
    const qsizetype count = digits.size();
    if (count != 3 && count != 4 && count != 6 && count != 8)
        return std::nullopt;

    quint32 value = 0;
    for (QChar c : digits) {
        const int d = HexText::digitValue(c);
        if (d < 0)
            return std::nullopt;
        value = (value << 4) | quint32(d);
    }

    // Short forms have one digit per component (d × 17 widens F to FF), long forms two.
    const bool shortForm = count <= 4;
    const bool hasAlpha = count == 4 || count == 8;
    const int components = hasAlpha ? 4 : 3;
    const int bits = shortForm ? 4 : 8;
    const quint32 mask = (1u << bits) - 1;
    const double scale = shortForm ? 17.0 : 1.0;
    auto component = [&](int index) {
        const int shift = (components - 1 - index) * bits;
        return double((value >> shift) & mask) * scale / 255.0;
    };
    ParsedHex parsed{component(0), component(1), component(2), std::nullopt};
    if (hasAlpha)
        parsed.a = component(3);
    return parsed;
}

double clampUnit(double value)
{
    if (std::isnan(value))
        return 0;
    return std::clamp(value, 0.0, 1.0);
}

// 0...1 to 0...255, halves away from zero; clamped first so the cast is always defined.
int byteOf(double value)
{
    return int(std::round(clampUnit(value) * 255.0));
}

double linearised(double channel)
{
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}
} // namespace

ThemeColor ThemeColor::clamped(double red, double green, double blue, double alpha)
{
    return {clampUnit(red), clampUnit(green), clampUnit(blue), clampUnit(alpha)};
}

ThemeColor ThemeColor::fromHex(QStringView hex, double alpha)
{
    const std::optional<ParsedHex> parsed = parseHex(hex);
    if (!parsed)
        return clamped(0, 0, 0, alpha);
    return clamped(parsed->r, parsed->g, parsed->b, parsed->a.value_or(alpha));
}

std::optional<ThemeColor> ThemeColor::fromValidatedHex(QStringView hex)
{
    const std::optional<ParsedHex> parsed = parseHex(hex);
    if (!parsed)
        return std::nullopt;
    return clamped(parsed->r, parsed->g, parsed->b, parsed->a.value_or(1.0));
}

double ThemeColor::relativeLuminance() const
{
    return 0.2126 * linearised(r) + 0.7152 * linearised(g) + 0.0722 * linearised(b);
}

ThemeColor ThemeColor::blended(ThemeColor background) const
{
    const double outAlpha = a + background.a * (1 - a);
    if (outAlpha <= 0)
        return {0, 0, 0, 0};
    auto channel = [&](double front, double back) {
        return clampUnit((front * a + back * background.a * (1 - a)) / outAlpha);
    };
    return {channel(r, background.r), channel(g, background.g), channel(b, background.b), std::min(outAlpha, 1.0)};
}

QString ThemeColor::hexString() const
{
    // The short form exactly when the opacity would print as FF, so no text ever reads "#...FF".
    const int alphaByte = byteOf(a);
    QString text = QStringLiteral("#%1%2%3")
                       .arg(byteOf(r), 2, 16, QLatin1Char('0'))
                       .arg(byteOf(g), 2, 16, QLatin1Char('0'))
                       .arg(byteOf(b), 2, 16, QLatin1Char('0'));
    if (alphaByte != 255)
        text += QStringLiteral("%1").arg(alphaByte, 2, 16, QLatin1Char('0'));
    return text.toUpper();
}

QJsonObject ThemeColor::toJson() const
{
    return QJsonObject{{QStringLiteral("r"), r}, {QStringLiteral("g"), g}, {QStringLiteral("b"), b}, {QStringLiteral("a"), a}};
}

std::optional<ThemeColor> ThemeColor::fromJson(const QJsonValue& value, QString* error)
{
    const std::optional<QJsonObject> object = ThemeJson::object(value, u"colour", error);
    if (!object)
        return std::nullopt;
    const auto red = ThemeJson::number(*object, u"r", error);
    const auto green = red ? ThemeJson::number(*object, u"g", error) : std::nullopt;
    const auto blue = green ? ThemeJson::number(*object, u"b", error) : std::nullopt;
    const auto alpha = blue ? ThemeJson::number(*object, u"a", error) : std::nullopt;
    if (!alpha)
        return std::nullopt;
    // Brought into range as it is read: a file's colour outside 0...1 draws as no colour the
    // editors can show or make, and can hide text and links against their background.
    return clamped(*red, *green, *blue, *alpha);
}

size_t qHash(const ThemeColor& color, size_t seed) noexcept
{
    // Zero and negative zero are equal, so they must hash alike.
    auto normalised = [](double v) { return v == 0 ? 0.0 : v; };
    return qHashMulti(seed, normalised(color.r), normalised(color.g), normalised(color.b), normalised(color.a));
}
