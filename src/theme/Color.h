#pragma once

#include "theme/ThemeColor.h"

#include <QStringView>

// A colour as the views receive it: one sRGB value for the light appearance and one for the
// dark, picked when drawing (the dark one exactly when the effective appearance is dark). A
// fixed colour holds the same value twice. The view layer converts it to its own colour type.
class Color {
public:
    // The clear colour (transparent black in both appearances).
    constexpr Color() = default;
    // Follows the appearance; values are taken as given.
    constexpr Color(ThemeColor light, ThemeColor dark) : m_light(light), m_dark(dark) {}
    constexpr explicit Color(ThemeColor fixed) : m_light(fixed), m_dark(fixed) {}

    static constexpr Color clear() { return {}; }

    // An opaque colour from the low 24 bits of one hexadecimal number, as brand and token tables
    // write them ("10A37F", "#10a37f"). Surrounding "#" and spaces are trimmed; white space
    // before the digits and an "0x" prefix are skipped, and scanning stops at the first
    // non-hex character. Empty or non-hexadecimal text gives the clear colour; never fails.
    static Color fromHex(QStringView hex);
    // Follows the appearance; each text is read as by fromHex(hex).
    static Color fromHex(QStringView lightHex, QStringView darkHex);

    ThemeColor light() const { return m_light; }
    ThemeColor dark() const { return m_dark; }
    ThemeColor resolved(bool darkAppearance) const { return darkAppearance ? m_dark : m_light; }

    // The same colour with both opacities multiplied by `factor`.
    Color opacity(double factor) const;

    friend constexpr bool operator==(const Color&, const Color&) = default;

private:
    ThemeColor m_light;
    ThemeColor m_dark;
};
