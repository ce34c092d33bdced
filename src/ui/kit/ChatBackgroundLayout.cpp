#include "ui/kit/ChatBackgroundLayout.h"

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
    if (config.kind != ChatBackgroundKind::image)
        return ChatReadabilityMode::off;
    return darkScheme ? ChatReadabilityMode::darkScrim : ChatReadabilityMode::lightScrim;
}

ChatOverlay ChatBackgroundLayout::readabilityOverlay(const ChatBackgroundConfig& config, bool darkScheme,
                                                     bool reduceTransparency)
{
    const bool rt = reduceTransparency;
    const ChatOverlay lightScrim{ChatOverlay::Kind::verticalGradient, whiteColour(1),
                                 rt ? std::array{0.90, 0.86, 0.92} : std::array{0.78, 0.70, 0.84}};
    switch (resolvedReadability(config, darkScheme)) {
    case ChatReadabilityMode::lightScrim:
        return lightScrim;
    case ChatReadabilityMode::darkScrim:
        return {ChatOverlay::Kind::verticalGradient, blackColour(1),
                rt ? std::array{0.62, 0.52, 0.68} : std::array{0.46, 0.36, 0.55}};
    case ChatReadabilityMode::dim: {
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

std::optional<ChatPhotoPlacement> ChatBackgroundLayout::photoPlacement(QSizeF area, QSizeF picture,
                                                                      const ThemeImageTransform& transform)
{
    const double s = transform.scale;
    if (!(s > 0) || !std::isfinite(s) || !std::isfinite(transform.offsetX) || !std::isfinite(transform.offsetY))
        return std::nullopt;
    if (!(area.width() > 0 && area.height() > 0 && picture.width() > 0 && picture.height() > 0))
        return std::nullopt;
    const double k = std::max(area.width() / picture.width(), area.height() / picture.height());
    const QSizeF size(picture.width() * k * s, picture.height() * k * s);
    const QPointF centre(area.width() / 2 + transform.offsetX * area.width() * offsetReach,
                         area.height() / 2 + transform.offsetY * area.height() * offsetReach);
    const QRectF frame(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
    return ChatPhotoPlacement{frame, frame.intersected(QRectF(QPointF(0, 0), area))};
}
