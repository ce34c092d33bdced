#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QUrl>
#include <qqmlintegration.h>

// The assistant card's surface and chip layer. Over a chat background photo the card takes the
// background's own colour (more opaque under Reduce Transparency) and a thinner chip layer;
// everywhere else, and when the theme asks for a photo that is not loaded, the assistant bubble
// colour and the usual chip layer.
class MessageBubbleStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit MessageBubbleStyle(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE static bool usesImageBackground(const QString& backgroundKind, const QUrl& backgroundImage);
    Q_INVOKABLE static QColor assistantSurface(bool usesImageBackground, bool reduceTransparency,
                                               const QColor& chatBackground, const QColor& assistantBubbleBackground);
    Q_INVOKABLE static double chipLayerOpacity(bool usesImageBackground) { return usesImageBackground ? 0.28 : 0.62; }
    // The chip layer at `chipOpacity` over the surface, as one colour: the card is drawn as one
    // layer rather than two, the same inside (each card covers much of the window, and its pixels
    // are blended again at every frame of a streaming reply).
    Q_INVOKABLE static QColor cardFill(const QColor& surface, const QColor& chipFill, double chipOpacity);
    // The action bar follows a finished reply that is not blank: told by the reply's blocks (a
    // MarkdownBlockModel; a finished reply always has them) rather than its text, because a long
    // text handed to a function from QML is first copied into a script string.
    Q_INVOKABLE static bool showsActionBar(bool isStreaming, QObject* blocks);
};
