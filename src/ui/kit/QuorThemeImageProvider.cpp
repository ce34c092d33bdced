/*
 * Serves the shared theme's current background photo to QML, ignoring the id, and scales it only
 * when another valid size is requested.
 */
#include "ui/kit/QuorThemeImageProvider.h"

#include "ui/kit/QuorTheme.h"

QuorThemeImageProvider::QuorThemeImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QImage QuorThemeImageProvider::requestImage(const QString& /*id*/, QSize* size, const QSize& requestedSize)
{
    QImage image = QuorTheme::shared()->backgroundImage();
    if (size)
        *size = image.size();
    // The photo is fitted inside the request: 4000x3000 asked for at 800x800 comes back as
    // 800x600.
    if (!image.isNull() && requestedSize.isValid() && requestedSize != image.size())
        image = image.scaled(requestedSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}
