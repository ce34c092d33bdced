/*
 * Keeps one blended colour current: a change of role, base or theme colours leads to the same
 * recomputation, which signals only a different result.
 */
#include "ui/kit/QuorLayeredColor.h"

#include "ui/kit/QuorTheme.h"
#include "ui/kit/QuorThemeRole.h"

QuorLayeredColor::QuorLayeredColor(QObject* parent)
    : QObject(parent)
    , m_theme(QuorTheme::shared())
{
    connect(m_theme, &QuorTheme::runtimeColorsChanged, this, &QuorLayeredColor::update);
    update();
}

void QuorLayeredColor::setRole(int role)
{
    if (role == m_role)
        return;
    m_role = role;
    // Emitted before the recomputation, so a directly connected handler still reads the old colour
    // here.
    emit roleChanged();
    update();
}

void QuorLayeredColor::setBase(int base)
{
    if (base == m_base)
        return;
    m_base = base;
    emit baseChanged();
    update();
}

void QuorLayeredColor::update()
{
    const auto role = QuorThemeRole::toThemeRole(m_role);
    const auto base = QuorThemeRole::toThemeRole(m_base);
    QColor colour;
    // Without a theme, or when either number maps to no role, the colour stays invalid.
    if (m_theme && role && base)
        colour = QuorTheme::toQColor(m_theme->runtimeColor(*role).blended(m_theme->runtimeColor(*base)));
    if (colour == m_color)
        return;
    m_color = colour;
    emit colorChanged();
}
