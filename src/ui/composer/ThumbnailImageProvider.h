#pragma once

#include <QByteArray>
#include <QImage>
#include <QQuickAsyncImageProvider>
#include <QSize>
#include <QString>
#include <QUrl>

class QQmlEngine;

// Thumbnails of image attachments for the transcript and the composer's attachment strip:
// "image://quorspan-thumbnail/<attachment id>". Whoever shows an attachment publishes its bytes
// under its id (shared, not copied); the provider
// decodes them on the thread pool straight to the requested size, so a large photo never stalls
// the main thread. Bytes that do not decode give an error response, which the view leaves out.
class ThumbnailImageProvider : public QQuickAsyncImageProvider {
public:
    static inline const QString providerId = QStringLiteral("quorspan-thumbnail");

    static void publish(const QString& id, const QByteArray& data); // any thread
    static QUrl sourceFor(const QString& id);
    // Adds the provider to the engine once.
    static void installInto(QQmlEngine* engine);

    // The image in `data`, decoded to fit inside `bounds` (aspect kept, never enlarged; an empty
    // bounds keeps the full size). A null image when the data is not an image.
    static QImage decode(const QByteArray& data, const QSize& bounds);

    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;
};
