#pragma once

#include <QByteArray>
#include <QImage>
#include <QQuickAsyncImageProvider>
#include <QSet>
#include <QSize>
#include <QString>
#include <QUrl>

class QQmlEngine;

// Thumbnails of image attachments for the transcript and the composer's attachment strip:
// "image://quorspan-thumbnail/<attachment id>". Whoever shows an attachment publishes its bytes
// under its id (shared, not copied) and withdraws them when it stops showing it; the bytes stay
// while any holder still shows them, so a closed conversation's photos do not stay in memory.
// The provider decodes them on the thread pool straight to the requested size, so a large photo
// never stalls the main thread. Bytes that do not decode give an error response, which the view
// leaves out.
class ThumbnailImageProvider : public QQuickAsyncImageProvider {
public:
    static inline const QString providerId = QStringLiteral("quorspan-thumbnail");

    // Any thread. `holder` only tells holders apart; it is never dereferenced.
    static void publish(const QString& id, const QByteArray& data, const void* holder);
    static void withdraw(const QString& id, const void* holder);
    // Withdraws every id the holder published that `keep` does not name.
    static void withdrawAllBut(const void* holder, const QSet<QString>& keep = {});
    static bool isPublished(const QString& id);
    static QUrl sourceFor(const QString& id);
    // Adds the provider to the engine once.
    static void installInto(QQmlEngine* engine);

    // The image in `data`, decoded to fit inside `bounds` (aspect kept, never enlarged; an empty
    // bounds keeps the full size). A null image when the data is not an image.
    static QImage decode(const QByteArray& data, const QSize& bounds);

    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;
};
