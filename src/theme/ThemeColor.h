#pragma once

#include <QHashFunctions>
#include <QJsonObject>
#include <QString>
#include <QStringView>
#include <optional>

class QJsonValue;

// One sRGB colour of the theme engine: straight (not premultiplied) channels and opacity, each
// nominally 0...1. Building from hex text clamps, and so does decoding JSON: a colour read from a
// file (the theme file, an imported theme) is always in range, whatever the file held. Building
// field by field keeps the values as given.
struct ThemeColor {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 0;

    constexpr ThemeColor() = default;
    constexpr ThemeColor(double red, double green, double blue, double alpha)
        : r(red), g(green), b(blue), a(alpha)
    {
    }

    // 3, 4, 6 or 8 hex digits (RGB, RGBA, RRGGBB, RRGGBBAA) after trimming "#" and white space.
    // Invalid text gives black at `alpha`; alpha digits in the text win over `alpha`.
    static ThemeColor fromHex(QStringView hex, double alpha);
    // The same reader for user input that must be rejected rather than replaced.
    static std::optional<ThemeColor> fromValidatedHex(QStringView hex);
    // All four clamped into 0...1 (a non-finite value becomes 0, or 1 for +infinity).
    static ThemeColor clamped(double red, double green, double blue, double alpha);

    // WCAG 2.0 relative luminance of the channels as stored; opacity plays no part.
    double relativeLuminance() const;
    // Source-over compositing of this colour onto `background`.
    ThemeColor blended(ThemeColor background) const;
    // "#RRGGBB" when the opacity rounds to 255, else "#RRGGBBAA"; upper-case digits.
    QString hexString() const;

    // {"r","g","b","a"}, all four required numbers; each is clamped into 0...1 as it is read.
    QJsonObject toJson() const;
    static std::optional<ThemeColor> fromJson(const QJsonValue& value, QString* error = nullptr);

    friend constexpr bool operator==(const ThemeColor&, const ThemeColor&) = default;
};

size_t qHash(const ThemeColor& color, size_t seed = 0) noexcept;
