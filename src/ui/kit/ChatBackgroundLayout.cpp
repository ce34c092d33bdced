/*
 * Turns a chat background's settings into what is painted: a fill, a readability overlay above it,
 * and an extra flat veil where text would still read too poorly. drawnColours() combines fill and
 * overlay into sample colours, and readabilityFloor() tries thicker and thicker veils over those
 * samples until the given texts reach their contrast. A photo has no known colours, so it yields
 * no samples and no veil. The photo's geometry is worked out separately, and nothing is kept
 * between calls.
 */
#include "ui/kit/ChatBackgroundLayout.h"

#include "theme/ContrastEngine.h"
#include "ui/kit/OpacityFactor.h"

#include <algorithm>
#include <cmath>

ChatFillLayer ChatBackgroundLayout::fillLayer(const ChatBackgroundConfig& config, bool includeImage, bool hasImage)
{
    ChatFillLayer layer;
    switch (config.kind) {
    case ChatBackgroundKind::none:
        break;
    case ChatBackgroundKind::solid:
        layer.kind = ChatFillLayer::Kind::color;
        layer.color = config.solid;
        break;
    case ChatBackgroundKind::gradient:
        layer.kind = ChatFillLayer::Kind::gradient;
        layer.gradientStart = config.gradientStart;
        layer.gradientEnd = config.gradientEnd;
        break;
    case ChatBackgroundKind::image:
        if (includeImage && hasImage) {
            layer.kind = ChatFillLayer::Kind::photo;
        } else {
            // Without a picture to draw, the solid colour stands in at changed opacity. This is a
            // colour fill like any other, so drawnColours() can sample it and the floor applies to
            // it.
            layer.kind = ChatFillLayer::Kind::color;
            layer.color = withOpacityFactor(config.solid, fallbackOpacityFactor);
        }
        break;
    }
    return layer;
}

ChatReadabilityMode ChatBackgroundLayout::resolvedReadability(const ChatBackgroundConfig& config, bool darkScheme)
{
    if (config.readability != ChatReadabilityMode::automatic)
        return config.readability;
    // Judged by the configured kind, not by what is drawn: an image background that fell back to
    // its colour still gets a scrim.
    if (config.kind != ChatBackgroundKind::image)
        return ChatReadabilityMode::off;
    return darkScheme ? ChatReadabilityMode::darkScrim : ChatReadabilityMode::lightScrim;
}

ChatOverlay ChatBackgroundLayout::readabilityOverlay(const ChatBackgroundConfig& config, bool darkScheme,
                                                     bool reduceTransparency)
{
    const bool rt = reduceTransparency;
    // The middle opacity is the lowest of the three, and reduced transparency raises them all so
    // that less of the background shows through.
    const ChatOverlay lightScrim{ChatOverlay::Kind::verticalGradient, whiteColour(1),
                                 rt ? std::array{0.90, 0.86, 0.92} : std::array{0.78, 0.70, 0.84}};
    switch (resolvedReadability(config, darkScheme)) {
    case ChatReadabilityMode::lightScrim:
        return lightScrim;
    case ChatReadabilityMode::darkScrim:
        return {ChatOverlay::Kind::verticalGradient, blackColour(1),
                rt ? std::array{0.62, 0.52, 0.68} : std::array{0.46, 0.36, 0.55}};
    case ChatReadabilityMode::dim: {
        // Dimming with black is for the dark scheme only; in the light scheme this mode gives the
        // same overlay as lightScrim.
        if (!darkScheme)
            return lightScrim;
        const double opacity = rt ? 0.48 : 0.32;
        return {ChatOverlay::Kind::flat, blackColour(1), {opacity, opacity, opacity}};
    }
    case ChatReadabilityMode::automatic: // resolved above; drawn as nothing should it get here
    case ChatReadabilityMode::off:
        break;
    }
    return {};
}

// Returns one colour for each pairing of a fill sample with an overlay opacity, wherever on the
// screen the two may meet. A gradient under a scrim gives 3 × 3 = 9 colours, a solid without
// overlay just one.
std::vector<ThemeColor> ChatBackgroundLayout::drawnColours(const ChatBackgroundConfig& config, bool includeImage,
                                                          bool hasImage, bool darkScheme, bool reduceTransparency,
                                                          ThemeColor chatBackground)
{
    const ChatFillLayer fill = fillLayer(config, includeImage, hasImage);
    if (fill.kind == ChatFillLayer::Kind::photo)
        return {};
    // The chat background may itself be translucent, so it is laid over white before any fill is
    // blended onto it.
    const ThemeColor base = chatBackground.blended(whiteColour(1));
    std::vector<ThemeColor> fills;
    switch (fill.kind) {
    case ChatFillLayer::Kind::nothing: fills = {base}; break;
    case ChatFillLayer::Kind::color: fills = {fill.color.blended(base)}; break;
    case ChatFillLayer::Kind::gradient: {
        const ThemeColor a = fill.gradientStart;
        const ThemeColor b = fill.gradientEnd;
        // The midpoint is sampled too, since text can read worse between the two ends than on
        // either of them: red 0.2 and 0.6 give 0.4 here.
        const ThemeColor middle{(a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2, (a.a + b.a) / 2};
        fills = {a.blended(base), middle.blended(base), b.blended(base)};
        break;
    }
    case ChatFillLayer::Kind::photo: break;
    }
    const ChatOverlay overlay = readabilityOverlay(config, darkScheme, reduceTransparency);
    if (overlay.kind == ChatOverlay::Kind::nothing)
        return fills;
    std::vector<ThemeColor> drawn;
    for (const ThemeColor under : fills) {
        for (const double opacity : overlay.opacities)
            drawn.push_back(withOpacityFactor(overlay.color, opacity).blended(under));
    }
    return drawn;
}

// Finds the thinnest veil, in steps of floorStep, that lets each text reach its target on each
// drawn colour. An empty overlay means that none is needed, or that there is nothing to measure.
ChatOverlay ChatBackgroundLayout::readabilityFloor(const ChatBackgroundConfig& config, bool includeImage,
                                                   bool hasImage, bool darkScheme, bool reduceTransparency,
                                                   ThemeColor chatBackground, std::span<const ChatText> texts)
{
    const std::vector<ThemeColor> drawn =
        drawnColours(config, includeImage, hasImage, darkScheme, reduceTransparency, chatBackground);
    // Also keeps texts.front() below from being called on an empty span.
    if (drawn.empty() || texts.empty())
        return {};
    const ThemeColor plain = chatBackground.blended(whiteColour(1));
    const auto ratio = [](const ChatText& text, ThemeColor under) {
        return ContrastEngine::evaluate(text.foreground, text.backing.blended(under)).ratio;
    };
    // No text is asked for more than it has on the plain chat background. One that reaches only
    // 3.0 there is held to 3.0 when bodyContrast is higher, otherwise a faint text would force a
    // heavy veil.
    std::vector<double> targets;
    for (const ChatText& text : texts)
        targets.push_back(std::min(bodyContrast, ratio(text, plain)));
    // Away from the first text: its own contrast decides which pole it reads better on.
    const bool lightText = ContrastEngine::evaluate(texts.front().foreground, blackColour(1)).ratio
                           >= ContrastEngine::evaluate(texts.front().foreground, whiteColour(1)).ratio;
    // A tie goes to black. The one pole serves all texts, so the order of `texts` matters: the
    // first should be the one that counts most.
    const ThemeColor pole = lightText ? blackColour(1) : whiteColour(1);
    const auto readsAt = [&](double opacity) {
        for (const ThemeColor under : drawn) {
            const ThemeColor veiled = withOpacityFactor(pole, opacity).blended(under);
            for (std::size_t i = 0; i < texts.size(); ++i) {
                // A hair of slack: the plain background's own ratio is a target reached exactly.
                if (ratio(texts[i], veiled) < targets[i] - 1e-6)
                    return false;
            }
        }
        return true;
    };
    // Rounded rather than truncated, because 1 / floorStep can land just under a whole number and
    // would then lose the last step.
    const int steps = int(std::lround(1 / floorStep));
    int step = 0;
    // The last step is taken without a test: if no thinner veil is enough, the result is the pole
    // at full opacity.
    while (step < steps && !readsAt(step * floorStep))
        ++step;
    if (step == 0)
        return {};
    const double opacity = step * floorStep;
    return {ChatOverlay::Kind::flat, pole, {opacity, opacity, opacity}};
}

std::optional<ChatPhotoPlacement> ChatBackgroundLayout::photoPlacement(QSizeF area, QSizeF picture,
                                                                      const ThemeImageTransform& transform)
{
    const double s = transform.scale;
    // Written as !(s > 0) so that NaN is refused along with zero and negative scales; the size
    // test below works the same way.
    if (!(s > 0) || !std::isfinite(s) || !std::isfinite(transform.offsetX) || !std::isfinite(transform.offsetY))
        return std::nullopt;
    if (!(area.width() > 0 && area.height() > 0 && picture.width() > 0 && picture.height() > 0))
        return std::nullopt;
    // The larger ratio makes the picture cover the area. For a 400×800 area and a 1000×1000
    // picture, k is max(0.4, 0.8) = 0.8, so at scale 1 without offset the frame is 800×800
    // starting at x = -200, and the visible part is the whole area.
    const double k = std::max(area.width() / picture.width(), area.height() / picture.height());
    const QSizeF size(picture.width() * k * s, picture.height() * k * s);
    // Offsets count in fractions of the area, not in pixels, so a stored transform keeps its
    // relative position when the area changes size.
    const QPointF centre(area.width() / 2 + transform.offsetX * area.width() * offsetReach,
                         area.height() / 2 + transform.offsetY * area.height() * offsetReach);
    const QRectF frame(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
    return ChatPhotoPlacement{frame, frame.intersected(QRectF(QPointF(0, 0), area))};
}
