/*
 * Holds the state of one colour row and works out its contrast badge. A colour from the user,
 * through commitHex(), pick() or useRecommended(), updates only the field and picker and goes to a
 * callback. m_color, which the swatch and badge use, changes in setColor() alone, when the owner
 * hands a colour in. The badge is not stored: currentBadge() computes it on each read, so whatever
 * affects it must emit contrastChanged().
 */
#include "ui/theming/ThemeColorEditorRowModel.h"

#include "theme/ContrastEngine.h"
#include "ui/kit/QuorRoleColors.h"

namespace {
constexpr double aaRatio = 4.5;
constexpr double largeRatio = 3.0;
constexpr ThemeColor opaqueWhite{1, 1, 1, 1};
constexpr ThemeColor nearBlack{0x11 / 255.0, 0x11 / 255.0, 0x11 / 255.0, 1};
}

ThemeColorEditorRowModel::ThemeColorEditorRowModel(ThemeRole role, QObject* parent)
    : QObject(parent), m_role(role)
{
}

ContrastBadge ThemeColorEditorRowModel::badge(double ratio, bool showsContrast, bool canRecommend)
{
    if (!showsContrast)
        return {};
    ContrastBadge result;
    result.shown = true;
    // The text is rounded but the tests below are not: 4.496 prints as "4.50" and still counts as
    // below 4.5.
    result.text = QString::number(ratio, 'f', 2) + QStringLiteral(":1 \u00B7 ") + label(ContrastEngine::level(ratio));
    result.danger = ratio < largeRatio;
    result.warning = ratio < largeRatio;
    // The recommendation starts at a higher ratio than the warning: 4.0 offers it without a
    // warning, 2.5 brings both.
    result.offersRecommended = canRecommend && ratio < aaRatio;
    return result;
}

bool ThemeColorEditorRowModel::prefersWhite(bool lightColour, double whiteRatio, double darkRatio)
{
    // A light colour stays light and a dark one dark as long as that side reaches 4.5; otherwise
    // the higher ratio wins, and a tie goes to white. For example, true with 4.6 and 5.0 returns
    // true although the dark ratio is higher.
    if (lightColour && whiteRatio >= aaRatio)
        return true;
    if (!lightColour && darkRatio >= aaRatio)
        return false;
    return whiteRatio >= darkRatio;
}

ThemeColor ThemeColorEditorRowModel::recommended(ThemeRole role, ThemeColor colour, ThemeColor against)
{
    if (role == ThemeRole::accent || role == ThemeRole::drawerAccent)
        return ContrastEngine::recommendedAccent(colour, against);
    const double whiteRatio = ContrastEngine::evaluate(opaqueWhite, against).ratio;
    const double darkRatio = ContrastEngine::evaluate(nearBlack, against).ratio;
    return prefersWhite(colour.relativeLuminance() > 0.5, whiteRatio, darkRatio) ? opaqueWhite : nearBlack;
}

void ThemeColorEditorRowModel::setColor(ThemeColor colour)
{
    // m_hasColor lets the first call through even when the colour equals the default m_color;
    // otherwise the hex text and picker would never be filled.
    if (m_hasColor && colour == m_color)
        return;
    m_hasColor = true;
    m_color = colour;
    emit colorChanged();
    emit contrastChanged();
    show(colour);
}

void ThemeColorEditorRowModel::setAgainst(ThemeColor colour)
{
    if (colour == m_against)
        return;
    m_against = colour;
    emit contrastChanged();
}

void ThemeColorEditorRowModel::setShowsContrast(bool shows)
{
    if (shows == m_showsContrast)
        return;
    m_showsContrast = shows;
    emit contrastChanged();
}

void ThemeColorEditorRowModel::setOnUseRecommended(Callback callback)
{
    m_onUseRecommended = std::move(callback);
    // The badge offers a recommendation only while a callback is set, so setting or clearing it
    // changes what the row shows.
    emit contrastChanged();
}

QColor ThemeColorEditorRowModel::swatchColor() const { return QuorRoleColors::toQColor(m_color); }

ContrastBadge ThemeColorEditorRowModel::currentBadge() const
{
    // With contrast hidden, badge() ignores the ratio, so the 1 is only a filler that saves the
    // evaluation.
    const double ratio = m_showsContrast ? ContrastEngine::evaluate(m_color, m_against).ratio : 1;
    return badge(ratio, m_showsContrast, bool(m_onUseRecommended));
}

void ThemeColorEditorRowModel::show(ThemeColor colour)
{
    m_hexText = colour.hexString();
    m_pickerColor = QuorRoleColors::toQColor(colour);
    emit hexTextChanged();
}

void ThemeColorEditorRowModel::commitHex(const QString& text)
{
    const std::optional<ThemeColor> parsed = ThemeColor::fromValidatedHex(text);
    if (!parsed) {
        show(m_color);
        return;
    }
    // Shown before the callback, which may lead straight back into setColor(); the owner's colour
    // then has the last word.
    show(*parsed);
    if (m_onChange)
        m_onChange(*parsed);
}

void ThemeColorEditorRowModel::useRecommended()
{
    if (!m_onUseRecommended)
        return;
    const ThemeColor colour = recommended(m_role, m_color, m_against);
    show(colour);
    m_onUseRecommended(colour);
}

void ThemeColorEditorRowModel::pick(const QColor& picked)
{
    // Colours picked in another model, such as HSV, are converted to RGB before their components
    // are read.
    const QColor rgb = picked.isValid() ? picked.toRgb() : QColor();
    const ThemeColor colour = rgb.isValid()
        ? ThemeColor::clamped(rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF())
        : ThemeColor(0, 0, 0, 1);
    show(colour);
    if (m_onChange)
        m_onChange(colour);
}
