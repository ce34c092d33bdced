#pragma once

#include <QColor>
#include <QObject>
#include <qqmlintegration.h>

// The action bar's surface colours, which do not come from the theme: with Reduce Transparency
// one opaque capsule; otherwise a wash laid over the ultra-thin material, stronger over a
// background photo. The border lies over both.
class ResponseActionBarStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE static QColor surfaceFill(bool dark, bool reduceTransparency, bool usesImageBackground);
    Q_INVOKABLE static QColor surfaceBorder(bool dark);
};
