#pragma once

#include "theme/ChatBackgroundConfig.h"
#include "theme/ThemeColor.h"

#include <QRectF>
#include <QSizeF>
#include <array>
#include <optional>
#include <span>
#include <vector>

// The user's background layer, over the chat background colour.
struct ChatFillLayer {
    enum class Kind { nothing, color, gradient, photo };
    Kind kind = Kind::nothing;
    ThemeColor color;         // Kind::color
    ThemeColor gradientStart; // Kind::gradient, top-leading corner
    ThemeColor gradientEnd;   // Kind::gradient, bottom-trailing corner

    friend constexpr bool operator==(const ChatFillLayer&, const ChatFillLayer&) = default;
};

// The readability overlay over the whole area: a top-to-bottom gradient of `color` at the
// three opacities (stops 0, 0.5, 1), or a flat fill at `opacities[0]`.
struct ChatOverlay {
    enum class Kind { nothing, verticalGradient, flat };
    Kind kind = Kind::nothing;
    ThemeColor color; // opaque white or black; the opacities carry the strength
    std::array<double, 3> opacities{};

    friend constexpr bool operator==(const ChatOverlay&, const ChatOverlay&) = default;
};

// Where the photo goes: `frame` is the whole scaled picture (it may reach outside the area),
// `visible` what the area's clip leaves of it.
struct ChatPhotoPlacement {
    QRectF frame;
    QRectF visible;
};

// A text the chat draws over its background, on its own backing (a bubble; clear for none).
struct ChatText {
    ThemeColor foreground;
    ThemeColor backing;
};

class ChatBackgroundLayout {
public:
    ChatBackgroundLayout() = delete;

    // `hasImage`: the resolved theme holds a decoded photo.
    static ChatFillLayer fillLayer(const ChatBackgroundConfig& config, bool includeImage, bool hasImage);
    // Never `automatic`: that becomes a scrim by scheme on a photo kind (photo or not), else off.
    static ChatReadabilityMode resolvedReadability(const ChatBackgroundConfig& config, bool darkScheme);
    static ChatOverlay readabilityOverlay(const ChatBackgroundConfig& config, bool darkScheme, bool reduceTransparency);
    // The colours the background draws where no photo is: the chat background colour under the
    // fill layer's colour (a gradient's two ends and its middle), each under every stop of the
    // overlay. Empty for a photo, whose colours are its own.
    static std::vector<ThemeColor> drawnColours(const ChatBackgroundConfig& config, bool includeImage, bool hasImage,
                                                bool darkScheme, bool reduceTransparency, ThemeColor chatBackground);
    // The veil laid over the whole background, above the overlay, that keeps every text as
    // readable as on the plain chat background colour (up to body contrast, 4.5:1) wherever the
    // background is drawn: whatever colours the user chose, the scheme's text stays legible on
    // them, and the colours themselves are kept. Flat black under light text, white under dark,
    // at the least opacity (in steps of 2 %) that does it; nothing when none is needed or a
    // photo is drawn (its scrim is the readability setting's).
    static ChatOverlay readabilityFloor(const ChatBackgroundConfig& config, bool includeImage, bool hasImage,
                                        bool darkScheme, bool reduceTransparency, ThemeColor chatBackground,
                                        std::span<const ChatText> texts);
    static constexpr double bodyContrast = 4.5;
    static constexpr double floorStep = 0.02;

    // The picture covers the area, is scaled about the area's centre and moved by the offsets
    // (35 % of the area per unit). None when there is nothing to draw: an empty area or picture,
    // or a scale that is not a positive number (a hand-edited file), which would otherwise draw
    // nothing or a mirrored photo.
    static std::optional<ChatPhotoPlacement> photoPlacement(QSizeF area, QSizeF picture,
                                                            const ThemeImageTransform& transform);

    static constexpr double offsetReach = 0.35;
    static constexpr double fallbackOpacityFactor = 0.35;
};
