/*
 * Stores the role colours and turns a new set into per-role notifications. The signal table pairs
 * index i of the array with the signal of role i, so setColors needs no switch over the roles.
 */
#include "ui/kit/QuorRoleColors.h"

namespace {
using Signal = void (QuorRoleColors::*)();
// In ThemeRole order.
constexpr std::array<Signal, themeRoleCount> roleSignals{
    &QuorRoleColors::chatBackgroundChanged,
    &QuorRoleColors::toolbarBackgroundChanged,
    &QuorRoleColors::toolbarForegroundChanged,
    &QuorRoleColors::userBubbleBackgroundChanged,
    &QuorRoleColors::userBubbleForegroundChanged,
    &QuorRoleColors::assistantBubbleBackgroundChanged,
    &QuorRoleColors::assistantBubbleForegroundChanged,
    &QuorRoleColors::composerBackgroundChanged,
    &QuorRoleColors::composerForegroundChanged,
    &QuorRoleColors::accentChanged,
    &QuorRoleColors::accentOnAccentChanged,
    &QuorRoleColors::codeBackgroundChanged,
    &QuorRoleColors::codeForegroundChanged,
    &QuorRoleColors::drawerBackgroundChanged,
    &QuorRoleColors::drawerForegroundChanged,
    &QuorRoleColors::drawerAccentChanged,
    &QuorRoleColors::secondaryLabelChanged,
    &QuorRoleColors::separatorChanged,
    &QuorRoleColors::chipFillChanged,
};
}

QuorRoleColors::QuorRoleColors(QObject* parent)
    : QObject(parent)
{
}

void QuorRoleColors::setColors(const Colors& colors)
{
    // The signals go out while the array is being filled: a handler run for role i still reads the
    // old colours of later roles.
    for (std::size_t i = 0; i < themeRoleCount; ++i) {
        if (m_colors[i] == colors[i])
            continue;
        m_colors[i] = colors[i];
        emit(this->*roleSignals[i])();
    }
}

QColor QuorRoleColors::toQColor(ThemeColor colour)
{
    // QColor accepts an alpha only within 0...1, so the channels are clamped first: 1.2 becomes 1.
    const ThemeColor c = ThemeColor::clamped(colour.r, colour.g, colour.b, colour.a);
    return QColor::fromRgbF(float(c.r), float(c.g), float(c.b), float(c.a));
}
