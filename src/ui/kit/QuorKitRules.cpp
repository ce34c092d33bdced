/*
 * Bridges the kit's plain C++ style rules to callers that speak QColor, QVariant and QFont. A
 * style call turns its QColors into ThemeColors, asks the function that holds the rule, through a
 * theme or config where that one needs it, and returns the answer as a map read by string key. The
 * colour stacking, the ring path and the font helpers are worked out here instead. The methods
 * keep no state between calls, so the colours a result depends on are passed in each time and the
 * caller asks again when they change.
 */
#include "ui/kit/QuorKitRules.h"

#include "theme/ThemeJson.h"
#include "theme/ContrastEngine.h"
#include "ui/kit/ChatBackgroundLayout.h"
#include "ui/kit/ControlStyle.h"
#include "ui/kit/GlassBarStyle.h"
#include "ui/kit/KitMetrics.h"
#include "ui/kit/OpacityFactor.h"
#include "ui/kit/SurfaceStyle.h"
#include "ui/kit/ToolbarButtonStyle.h"
#include "ui/kit/WindowActions.h"
#include "ui/kit/WindowControl.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QQuickWindow>
#include <QRectF>
#include <algorithm>
#include <cmath>

namespace {
// An invalid QColor reads here as opaque black, so code that allows a missing colour must test for
// it first.
ThemeColor fromQColor(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return {rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()};
}

QColor toQColor(ThemeColor colour)
{
    const ThemeColor c = ThemeColor::clamped(colour.r, colour.g, colour.b, colour.a);
    return QColor::fromRgbF(float(c.r), float(c.g), float(c.b), float(c.a));
}

// An absent colour becomes fully transparent, which a caller cannot tell from a real clear colour;
// the flags such as hasHighlight and hasBorder carry that difference.
QVariant optionalColor(const std::optional<ThemeColor>& colour)
{
    return toQColor(colour.value_or(clearColour()));
}

QVariantMap glassMap(const GlassBarStyle& style)
{
    return {
        {QStringLiteral("hasMaterial"), style.hasMaterial},
        {QStringLiteral("materialOpacity"), style.materialOpacity},
        {QStringLiteral("tint"), toQColor(style.tint)},
        {QStringLiteral("highlight"), optionalColor(style.highlight)},
        {QStringLiteral("hasHighlight"), style.highlight.has_value()},
        {QStringLiteral("hairline"), toQColor(style.hairline)},
    };
}

// Builds a closed SVG path, clockwise from the end of the top left corner. For 0, 0, 10, 6 with
// radius 2 it starts M 2 0 H 8 A 2 2 0 0 1 10 2 V 4. The width and height must not be negative,
// since the radius is clamped between 0 and half the shorter side.
QString roundedRect(double x, double y, double w, double h, double r)
{
    r = std::clamp(r, 0.0, std::min(w, h) / 2);
    const auto n = [](double v) { return QString::number(v, 'g', 10); };
    const QString arc = QStringLiteral(" A %1 %1 0 0 1 ").arg(n(r));
    QString path = QStringLiteral("M %1 %2 H %3").arg(n(x + r), n(y), n(x + w - r));
    if (r > 0)
        path += arc + n(x + w) + u' ' + n(y + r);
    path += QStringLiteral(" V ") + n(y + h - r);
    if (r > 0)
        path += arc + n(x + w - r) + u' ' + n(y + h);
    path += QStringLiteral(" H ") + n(x + r);
    if (r > 0)
        path += arc + n(x) + u' ' + n(y + h - r);
    path += QStringLiteral(" V ") + n(y + r);
    if (r > 0)
        path += arc + n(x + r) + u' ' + n(y);
    return path + QStringLiteral(" Z");
}
}

// Callers look values up by the text of the key, so a renamed key still compiles but leaves its
// readers without a value. The glyph opacity is handed out as a ready colour, black at 0.72, and
// windowControlsReserve comes to 12 + 3 * 13 + 2 * 7 = 65.
QVariantMap QuorKitRules::metrics()
{
    using namespace KitMetrics;
    return {
        {QStringLiteral("surfaceBorderWidth"), SurfaceStyle::borderWidth},
        {QStringLiteral("surfaceHighlightWidth"), SurfaceStyle::highlightWidth},
        {QStringLiteral("hairlineHeight"), GlassBarStyle::hairlineHeight},
        {QStringLiteral("behindWindowOpacity"), GlassBarStyle::behindWindowOpacity},
        {QStringLiteral("materialBlurRadius"), materialBlurRadius},
        {QStringLiteral("toolbarButtonSide"), ToolbarButtonStyle::side},
        {QStringLiteral("toolbarButtonRadius"), ToolbarButtonStyle::cornerRadius},
        {QStringLiteral("toolbarButtonBorderWidth"), ToolbarButtonStyle::borderWidth},
        {QStringLiteral("toolbarButtonAnimationMs"), ToolbarButtonStyle::animationMs},
        {QStringLiteral("toolbarButtonIcon"), toolbarButtonIcon},
        {QStringLiteral("sectionHeaderSpacing"), sectionHeaderSpacing},
        {QStringLiteral("sectionHeaderTracking"), sectionHeaderTracking},
        {QStringLiteral("spacerMinimum"), spacerMinimum},
        {QStringLiteral("navigationRowSpacing"), navigationRowSpacing},
        {QStringLiteral("navigationRowSymbolColumn"), navigationRowSymbolColumn},
        {QStringLiteral("navigationRowSymbolSize"), navigationRowSymbolSize},
        {QStringLiteral("navigationRowTextSpacing"), navigationRowTextSpacing},
        {QStringLiteral("navigationRowMinimumHeight"), navigationRowMinimumHeight},
        {QStringLiteral("listScreenHeaderHeight"), listScreenHeaderHeight},
        {QStringLiteral("listScreenHeaderPadding"), listScreenHeaderPadding},
        {QStringLiteral("windowControlsSpacing"), windowControlsSpacing},
        {QStringLiteral("windowControlsHeight"), windowControlsHeight},
        {QStringLiteral("windowControlDot"), windowControlDot},
        {QStringLiteral("windowControlGlyph"), windowControlGlyph},
        {QStringLiteral("windowControlGlyphColor"), toQColor(blackColour(windowControlGlyphOpacity))},
        {QStringLiteral("windowControlHoverMs"), windowControlHoverMs},
        {QStringLiteral("titleBandHeight"), titleBandHeight},
        {QStringLiteral("windowControlsLeading"), windowControlsLeading},
        {QStringLiteral("windowControlsReserve"), windowControlsReserve},
    };
}

QVariantMap QuorKitRules::surfaceStyle(int variant, const QVariant& tint, bool dark, bool reduceTransparency,
                                       const QColor& drawerBackground, const QColor& chipFill,
                                       const QColor& composerBackground, const QColor& accent, const QColor& separator)
{
    // The style rule takes a whole theme, so the fields not given here keep their fallback values.
    // If the rule comes to read another theme colour, it has to be passed in and set here too.
    ResolvedTheme theme = ResolvedTheme::fallback();
    theme.drawerBackground = fromQColor(drawerBackground);
    theme.chipFill = fromQColor(chipFill);
    theme.composerBackground = fromQColor(composerBackground);
    theme.accent = fromQColor(accent);
    theme.separator = fromQColor(separator);
    std::optional<ThemeColor> givenTint;
    if (tint.isValid() && !tint.isNull())
        givenTint = fromQColor(tint.value<QColor>());
    // A number out of range picks the nearest variant: -1 the first, one past the end the last.
    const auto kind = QuorSurfaceVariant(std::clamp(variant, 0, int(allQuorSurfaceVariants.size()) - 1));
    const SurfaceStyle style = ::surfaceStyle(kind, givenTint, dark, reduceTransparency, theme);
    return {
        {QStringLiteral("fill"), toQColor(style.fill)},
        {QStringLiteral("border"), optionalColor(style.border)},
        {QStringLiteral("hasBorder"), style.border.has_value()},
        {QStringLiteral("highlight"), optionalColor(style.highlight)},
        {QStringLiteral("hasHighlight"), style.highlight.has_value()},
        {QStringLiteral("shadowColor"), toQColor(style.shadow.color)},
        {QStringLiteral("shadowRadius"), style.shadow.radius},
        {QStringLiteral("shadowOffsetY"), style.shadow.offsetY},
    };
}

QVariantMap QuorKitRules::glassBarStyle(const QColor& tint, const QColor& separator, double tintOpacity,
                                        bool reduceTransparency)
{
    return glassMap(::glassBarStyle(fromQColor(tint), fromQColor(separator), tintOpacity, reduceTransparency));
}

QVariantMap QuorKitRules::titlebarGlassStyle(const QColor& tint, const QColor& separator, double tintOpacity,
                                             bool reduceTransparency, bool dark)
{
    return glassMap(::titlebarGlassStyle(fromQColor(tint), fromQColor(separator), tintOpacity, reduceTransparency, dark));
}

QVariantMap QuorKitRules::toolbarButtonStyle(bool pressed, bool hovered, const QColor& chipFill, const QColor& separator)
{
    ResolvedTheme theme = ResolvedTheme::fallback();
    theme.chipFill = fromQColor(chipFill);
    theme.separator = fromQColor(separator);
    const ToolbarButtonStyle style = ::toolbarButtonStyle(pressed, hovered, theme);
    return {
        {QStringLiteral("fill"), toQColor(style.fill)},
        {QStringLiteral("border"), toQColor(style.border)},
        {QStringLiteral("scale"), style.scale},
    };
}

QVariantMap QuorKitRules::buttonStyle(int kind, bool flat, bool enabled, bool down, const QColor& surface,
                                      const QColor& text, const QColor& chipFill, const QColor& actionFill,
                                      const QColor& actionForeground, const QColor& danger)
{
    // Out-of-range numbers are clamped, not refused: -3 is plain, while 7 becomes 2 and so
    // destructive.
    const auto buttonKind = std::clamp(kind, 0, 2) == 1   ? ControlStyle::ButtonKind::prominent
                            : std::clamp(kind, 0, 2) == 2 ? ControlStyle::ButtonKind::destructive
                                                          : ControlStyle::ButtonKind::plain;
    // The six colours are matched by position and share one type, so the compiler would not notice
    // two of them swapped.
    const ControlStyle::ButtonColours colours = ControlStyle::button(
        buttonKind, flat, enabled, down,
        {fromQColor(surface), fromQColor(text), fromQColor(chipFill), fromQColor(actionFill),
         fromQColor(actionForeground), fromQColor(danger)});
    return {
        {QStringLiteral("text"), toQColor(colours.text)},
        {QStringLiteral("fill"), toQColor(colours.fill)},
        {QStringLiteral("hasFill"), colours.hasFill},
        {QStringLiteral("opacity"), colours.opacity},
    };
}

QVariantMap QuorKitRules::switchStyle(bool checked, bool enabled, bool down, const QColor& accent,
                                      const QColor& surface, const QColor& secondaryLabel)
{
    const ControlStyle::SwitchColours colours = ControlStyle::toggle(checked, enabled, down, fromQColor(accent),
                                                                     fromQColor(surface), fromQColor(secondaryLabel));
    return {
        {QStringLiteral("track"), toQColor(colours.track)},
        {QStringLiteral("knob"), toQColor(colours.knob)},
        {QStringLiteral("knobBorder"), toQColor(colours.knobBorder)},
        {QStringLiteral("opacity"), colours.opacity},
    };
}

QColor QuorKitRules::readableOn(const QColor& colour, const QColor& background, double minimum)
{
    return toQColor(ControlStyle::readableOn(fromQColor(colour), fromQColor(background), minimum));
}

QColor QuorKitRules::labelOn(const QColor& fill, const QColor& preferred)
{
    // An invalid preferred colour means the caller has no preference; converted as it is, it would
    // ask for opaque black.
    return toQColor(ControlStyle::labelOn(fromQColor(fill), preferred.isValid() ? std::optional(fromQColor(preferred))
                                                                                 : std::nullopt));
}

double QuorKitRules::contrastRatio(const QColor& foreground, const QColor& background)
{
    return ContrastEngine::evaluate(fromQColor(foreground), fromQColor(background)).ratio;
}

QColor QuorKitRules::materialWash(bool dark, bool blurred)
{
    using namespace KitMetrics;
    // Without a blur the wash alone has to cover what lies beneath, so it is stronger: in dark
    // mode black at 0.72 instead of 0.40, in light mode white at 0.86 instead of 0.55.
    const double strength = blurred ? (dark ? materialWashDark : materialWashLight)
                                    : (dark ? materialSolidWashDark : materialSolidWashLight);
    return toQColor(dark ? blackColour(strength) : whiteColour(strength));
}

QColor QuorKitRules::stacked(const QVariantList& colours)
{
    // The list runs from the bottom up: each colour is blended over the result of those before it,
    // and an empty list stays clear.
    ThemeColor shown = clearColour();
    for (const QVariant& colour : colours)
        shown = fromQColor(colour.value<QColor>()).blended(shown);
    return toQColor(shown);
}

namespace {
struct LayerStop {
    double position;
    ThemeColor colour;
};

// One layer of a stack: a colour (one stop), or a top-to-bottom gradient's stops in order.
QList<LayerStop> layerStops(const QVariant& layer)
{
    // Anything that is not a list is read as a colour and becomes one stop, which layerAt() shows
    // at every position.
    if (layer.typeId() != QMetaType::QVariantList)
        return {{0, fromQColor(layer.value<QColor>())}};
    QList<LayerStop> stops;
    for (const QVariant& stop : layer.toList()) {
        // A stop without a position counts as 0, and one without a colour turns into opaque black,
        // as an invalid QColor does in fromQColor().
        const QVariantMap map = stop.toMap();
        stops.append({map.value(QStringLiteral("position")).toDouble(),
                      fromQColor(map.value(QStringLiteral("color")).value<QColor>())});
    }
    // layerAt() walks neighbouring stops and needs them in rising order. The sort is stable so
    // that two stops at one position keep the order given: with B then C at 0.5, the layer shows B
    // at 0.5 and starts from C just past it, a hard edge.
    std::stable_sort(stops.begin(), stops.end(), [](const LayerStop& a, const LayerStop& b) { return a.position < b.position; });
    return stops;
}

// What a layer shows at `position` (0 ... 1): its stops' premultiplied colours blended linearly,
// as the scene graph draws them.
ThemeColor layerAt(const QList<LayerStop>& stops, double position)
{
    if (stops.isEmpty())
        return clearColour();
    if (position <= stops.first().position)
        return stops.first().colour;
    for (qsizetype i = 1; i < stops.size(); ++i) {
        const LayerStop& from = stops.at(i - 1);
        const LayerStop& to = stops.at(i);
        if (position > to.position)
            continue;
        const double t = to.position > from.position ? (position - from.position) / (to.position - from.position) : 1;
        // Channels are weighted by alpha, then divided by the blended alpha. Halfway from clear
        // black to opaque red, alpha is 0.5 and red is (0 + 1 * 0.5) / 0.5 = 1, so the fade stays
        // pure red; blending the raw channels would give a darker red of 0.5.
        const double alpha = from.colour.a + (to.colour.a - from.colour.a) * t;
        if (alpha <= 0)
            return clearColour();
        const auto channel = [&](double a, double b) {
            return (a * from.colour.a + (b * to.colour.a - a * from.colour.a) * t) / alpha;
        };
        return ThemeColor{channel(from.colour.r, to.colour.r), channel(from.colour.g, to.colour.g),
                          channel(from.colour.b, to.colour.b), alpha};
    }
    return stops.last().colour;
}
} // namespace

QVariantList QuorKitRules::stackedGradient(const QVariantList& layers, int samples)
{
    // Both ends are needed, and a single sample would make the divisor samples - 1 zero. Five
    // samples land on 0, 0.25, 0.5, 0.75 and 1.
    samples = std::max(samples, 2);
    QList<QList<LayerStop>> stacked;
    for (const QVariant& layer : layers)
        stacked.append(layerStops(layer));
    QVariantList stops;
    for (int i = 0; i < samples; ++i) {
        const double position = double(i) / double(samples - 1);
        ThemeColor shown = clearColour();
        // The layers stack bottom up as in stacked(), here at one height. A hard edge between two
        // samples shows only through the samples on either side of it, so more samples place it
        // more closely.
        for (const QList<LayerStop>& layer : stacked)
            shown = layerAt(layer, position).blended(shown);
        stops.append(QVariantMap{{QStringLiteral("position"), position}, {QStringLiteral("color"), toQColor(shown)}});
    }
    return stops;
}

QVariantList QuorKitRules::windowControls()
{
    QVariantList list;
    for (WindowControl control : allWindowControls) {
        list.append(QVariantMap{
            {QStringLiteral("raw"), rawValue(control)},
            {QStringLiteral("dot"), toQColor(dotColor(control))},
            {QStringLiteral("glyph"), glyph(control)},
            {QStringLiteral("label"), label(control)},
            {QStringLiteral("identifier"), identifier(control)},
        });
    }
    return list;
}

void QuorKitRules::performWindowControl(const QString& raw)
{
    // Takes back the raw value that windowControls() hands out; text that names no control is
    // ignored.
    if (const std::optional<WindowControl> control = windowControlFromRaw(raw))
        WindowActions::performOnApplicationWindow(*control);
}

QVariantMap QuorKitRules::chatFillLayer(const QString& kind, const QColor& solid, const QColor& gradientStart,
                                        const QColor& gradientEnd, bool includeImage, bool hasImage)
{
    ChatBackgroundConfig config;
    config.kind = fromRawValue(allChatBackgroundKinds, kind).value_or(ChatBackgroundKind::none);
    config.solid = fromQColor(solid);
    config.gradientStart = fromQColor(gradientStart);
    config.gradientEnd = fromQColor(gradientEnd);
    const ChatFillLayer layer = ChatBackgroundLayout::fillLayer(config, includeImage, hasImage);
    // Indexed by the enum's number: the names must stay in the order of the layer kinds, and a new
    // kind needs its name added at the same place, or the lookup reads the wrong entry or past the
    // end.
    static const char* const kinds[] = {"nothing", "color", "gradient", "photo"};
    return {
        {QStringLiteral("kind"), QString::fromLatin1(kinds[int(layer.kind)])},
        {QStringLiteral("color"), toQColor(layer.color)},
        {QStringLiteral("gradientStart"), toQColor(layer.gradientStart)},
        {QStringLiteral("gradientEnd"), toQColor(layer.gradientEnd)},
    };
}

namespace {
// Folds the overlay's colour and its three strengths into ready colours from top to bottom: a
// colour of alpha 0.5 with an opacity of 0.4 comes out at alpha 0.2.
QVariantMap overlayMap(const ChatOverlay& overlay)
{
    // The order follows the overlay's enum, as with the layer names in chatFillLayer().
    static const char* const kinds[] = {"nothing", "verticalGradient", "flat"};
    return {
        {QStringLiteral("kind"), QString::fromLatin1(kinds[int(overlay.kind)])},
        {QStringLiteral("top"), toQColor(withOpacityFactor(overlay.color, overlay.opacities[0]))},
        {QStringLiteral("middle"), toQColor(withOpacityFactor(overlay.color, overlay.opacities[1]))},
        {QStringLiteral("bottom"), toQColor(withOpacityFactor(overlay.color, overlay.opacities[2]))},
    };
}
} // namespace

QVariantMap QuorKitRules::chatOverlay(const QString& kind, const QString& readability, bool darkScheme,
                                      bool reduceTransparency)
{
    ChatBackgroundConfig config;
    config.kind = fromRawValue(allChatBackgroundKinds, kind).value_or(ChatBackgroundKind::none);
    config.readability = fromRawValue(allChatReadabilityModes, readability).value_or(ChatReadabilityMode::automatic);
    return overlayMap(ChatBackgroundLayout::readabilityOverlay(config, darkScheme, reduceTransparency));
}

QVariantMap QuorKitRules::chatReadabilityFloor(const QString& kind, const QString& readability, const QColor& solid,
                                               const QColor& gradientStart, const QColor& gradientEnd,
                                               bool includeImage, bool hasImage, bool darkScheme,
                                               bool reduceTransparency, const QColor& chatBackground,
                                               const QVariantList& texts)
{
    ChatBackgroundConfig config;
    config.kind = fromRawValue(allChatBackgroundKinds, kind).value_or(ChatBackgroundKind::none);
    config.readability = fromRawValue(allChatReadabilityModes, readability).value_or(ChatReadabilityMode::automatic);
    config.solid = fromQColor(solid);
    config.gradientStart = fromQColor(gradientStart);
    config.gradientEnd = fromQColor(gradientEnd);
    // The texts come as a flat list read two by two, each pair in the order of ChatText's fields.
    // Five colours make two pairs and the fifth is dropped; an empty or single-entry list makes
    // none.
    std::vector<ChatText> pairs;
    for (qsizetype i = 0; i + 1 < texts.size(); i += 2)
        pairs.push_back({fromQColor(texts[i].value<QColor>()), fromQColor(texts[i + 1].value<QColor>())});
    return overlayMap(ChatBackgroundLayout::readabilityFloor(config, includeImage, hasImage, darkScheme,
                                                             reduceTransparency, fromQColor(chatBackground), pairs));
}

QVariant QuorKitRules::chatPhotoRect(double areaWidth, double areaHeight, double pictureWidth, double pictureHeight,
                                     double scale, double offsetX, double offsetY)
{
    const auto placement = ChatBackgroundLayout::photoPlacement(QSizeF(areaWidth, areaHeight),
                                                                QSizeF(pictureWidth, pictureHeight),
                                                                ThemeImageTransform{scale, offsetX, offsetY});
    if (!placement)
        return {};
    return placement->frame;
}

QString QuorKitRules::roundedRingPath(double width, double height, double radius, double lineWidth)
{
    // Written as a negated test so that NaN sizes also end here with an empty path.
    if (!(width > 0 && height > 0))
        return {};
    // The inset stops at half the shorter side, so the inner shape does not get a negative size.
    // For 100 by 40 with radius 12 and line width 2, the inner one is 96 by 36 at 2, 2 with radius
    // 10; a line width of 50 is cut to 20 and leaves it no height.
    const double inset = std::clamp(lineWidth, 0.0, std::min(width, height) / 2);
    // Both outlines run clockwise, so the ring needs an even-odd fill; a nonzero winding fill
    // would cover the middle as well.
    return roundedRect(0, 0, width, height, radius) + u' '
           + roundedRect(inset, inset, width - 2 * inset, height - 2 * inset, std::max(radius - inset, 0.0));
}

bool QuorKitRules::textItemsUseDesignMetrics()
{
    return QQuickWindow::textRenderType() != QQuickWindow::NativeTextRendering;
}

bool QuorKitRules::hasEvenFigures(const QFont& font)
{
    // Each digit's advance is compared with that of 0, allowing 0.01 for rounding. When they
    // match, one digit can replace another and take the same room.
    const QFontMetricsF metrics(font);
    const double zero = metrics.horizontalAdvance(QLatin1Char('0'));
    for (char digit = '1'; digit <= '9'; ++digit) {
        if (std::abs(metrics.horizontalAdvance(QLatin1Char(digit)) - zero) > 0.01)
            return false;
    }
    return true;
}

QFont QuorKitRules::figures(const QFont& base, const QFont& fixed)
{
    if (hasEvenFigures(base))
        return base;
    // The copy keeps the size, weight and letter spacing of base; the family and the pitch
    // settings are what change.
    QFont font = base;
    font.setFamilies(fixed.families());
    font.setFamily(fixed.family());
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}

QFont QuorKitRules::figures(const QFont& base)
{
    return figures(base, QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

QFont QuorKitRules::styledFont(const QFont& base, int weight, double letterSpacing, bool capitals)
{
    QFont font = base;
    font.setWeight(QFont::Weight(weight));
    // A spacing of 0 leaves the base font's own spacing alone instead of resetting it. The
    // capitals flag, by contrast, is applied either way, so false clears any capitalisation the
    // base had.
    if (letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    font.setCapitalization(capitals ? QFont::AllUppercase : QFont::MixedCase);
    return font;
}

// QFontInfo gives the resolved pixel size, also for a font set in points, where QFont::pixelSize()
// is -1.
double QuorKitRules::symbolSize(const QFont& font) { return QFontInfo(font).pixelSize(); }

bool QuorKitRules::isWithin(const QQuickItem* item, const QQuickItem* ancestor)
{
    // isAncestorOf() is false for the item itself, hence the separate test; a null on either side
    // gives false.
    return item && ancestor && (item == ancestor || ancestor->isAncestorOf(item));
}

double QuorKitRules::blinkOpacity(double shown)
{
    constexpr double least = 0.002;
    // Maps 0 to 0.002, 0.5 to 0.5 and 1 to 0.998, so the result is neither fully clear, where Qt
    // Quick would stop drawing the item, nor fully opaque.
    return least + (1 - 2 * least) * std::clamp(shown, 0.0, 1.0);
}
