#pragma once

#include <QColor>
#include <QObject>
#include <QVariantList>
#include <qqmlintegration.h>

// The chat chrome's fixed colours that do not come from the theme: the reroute notice's orange,
// the route banner's veil and edge, and the header scrim's gradient stops.
class ChatChromeColors : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE static QColor rerouteSymbol(bool dark);
    Q_INVOKABLE static QColor routeBannerVeil(bool dark);   // already at its 0.85 layer opacity
    Q_INVOKABLE static QColor routeBannerStroke(bool dark);
    Q_INVOKABLE static QColor starterCardShadow(); // under a hovered starter card
    // The scrim under the header: three {position, color} stops, top to bottom. `kind` is the chat
    // background kind ("none", "solid", "gradient", "image").
    Q_INVOKABLE static QVariantList headerScrimStops(const QString& kind, bool dark, const QColor& chatBackground);
};
