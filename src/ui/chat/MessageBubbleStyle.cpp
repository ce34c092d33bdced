#include "ui/chat/MessageBubbleStyle.h"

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
    surface.setAlphaF(float(chatBackground.alphaF() * (reduceTransparency ? 0.92 : 0.78)));
    return surface;
}
