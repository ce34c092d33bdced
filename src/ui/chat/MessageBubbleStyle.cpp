/*
 * Works out the assistant card's colours and whether its action bar shows, from the arguments
 * alone and with nothing stored.
 */
#include "ui/chat/MessageBubbleStyle.h"

#include "markdown/MarkdownBlockModel.h"

bool MessageBubbleStyle::usesImageBackground(const QString& backgroundKind, const QUrl& backgroundImage)
{
    return backgroundKind == QLatin1String("image") && !backgroundImage.isEmpty();
}

QColor MessageBubbleStyle::assistantSurface(bool usesImageBackground, bool reduceTransparency,
                                            const QColor& chatBackground, const QColor& assistantBubbleBackground)
{
    if (!usesImageBackground)
        return assistantBubbleBackground;
    QColor surface = chatBackground;
    // The background's alpha is scaled rather than replaced: 0.5 becomes 0.39, or 0.46 under
    // Reduce Transparency.
    surface.setAlphaF(float(chatBackground.alphaF() * (reduceTransparency ? 0.92 : 0.78)));
    return surface;
}

QColor MessageBubbleStyle::cardFill(const QColor& surface, const QColor& chipFill, double chipOpacity)
{
    // Source over, on premultiplied channels.
    const double top = chipFill.alphaF() * qBound(0.0, chipOpacity, 1.0);
    const double bottom = surface.alphaF();
    const double alpha = top + bottom * (1 - top);
    // Two fully transparent layers have no colour to mix, and the division below would be by zero.
    if (alpha <= 0)
        return QColor(0, 0, 0, 0);
    // White at 0.62 over opaque black gives an alpha of 1 and channels of 0.62.
    const auto channel = [&](double t, double b) { return (t * top + b * bottom * (1 - top)) / alpha; };
    return QColor::fromRgbF(float(channel(chipFill.redF(), surface.redF())), float(channel(chipFill.greenF(), surface.greenF())),
                            float(channel(chipFill.blueF(), surface.blueF())), float(alpha));
}

bool MessageBubbleStyle::showsActionBar(bool isStreaming, QObject* blocks)
{
    const auto* reply = qobject_cast<const MarkdownBlockModel*>(blocks);
    // Null or an object of another type fails the cast and hides the bar.
    return !isStreaming && reply && !reply->isBlank();
}
