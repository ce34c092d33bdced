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
    surface.setAlphaF(float(chatBackground.alphaF() * (reduceTransparency ? 0.92 : 0.78)));
    return surface;
}

bool MessageBubbleStyle::showsActionBar(bool isStreaming, QObject* blocks)
{
    const auto* reply = qobject_cast<const MarkdownBlockModel*>(blocks);
    return !isStreaming && reply && !reply->isBlank();
}
