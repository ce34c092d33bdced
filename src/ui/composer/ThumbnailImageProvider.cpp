/*
 * Keeps published image bytes in one table for the whole process and serves them to QML as decoded
 * thumbnails. A request takes its bytes out under the lock, decodes them in a pool job without it,
 * and gets the image back through a queued signal that completes the response. Bytes must be
 * published before the view asks for them, as an unknown id ends in the error response.
 */
#include "ui/composer/ThumbnailImageProvider.h"

#include <QBuffer>
#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>
#include <QQmlEngine>
#include <QRunnable>
#include <QThreadPool>

namespace {
// Holders form a set, so one holder publishing the same id twice still needs only one withdrawal.
struct Published {
    QByteArray data;
    QSet<const void*> holders;
};

// Guards each use of published(). It is not recursive, so code holding it must not call publish(),
// withdraw() or isPublished().
QMutex publishedLock;
QHash<QString, Published>& published()
{
    static QHash<QString, Published> entries;
    return entries;
}

class ThumbnailResponse : public QQuickImageResponse {
public:
    QQuickTextureFactory* textureFactory() const override { return QQuickTextureFactory::textureFactoryForImage(m_image); }
    QString errorString() const override { return m_error; }

    void finish(const QImage& image)
    {
        m_image = image;
        // The error text has to be in place before finished() goes out, because the engine reads
        // it in answer to that signal.
        if (image.isNull())
            m_error = QStringLiteral("not an image");
        emit finished();
    }

private:
    QImage m_image;
    QString m_error;
};

// Emits its result from the pool thread; the queued connection to the response dies with the
// response, so a thumbnail the view dropped meanwhile is simply not delivered.
class DecodeJob : public QObject, public QRunnable {
    Q_OBJECT
public:
    DecodeJob(QByteArray data, QSize bounds) : m_data(std::move(data)), m_bounds(bounds) {}

    void run() override { emit decoded(ThumbnailImageProvider::decode(m_data, m_bounds)); }

signals:
    void decoded(const QImage& image);

private:
    QByteArray m_data;
    QSize m_bounds;
};
}

void ThumbnailImageProvider::publish(const QString& id, const QByteArray& data, const void* holder)
{
    QMutexLocker locker(&publishedLock);
    Published& entry = published()[id];
    // The newest bytes replace the older ones for all holders of the id.
    entry.data = data;
    entry.holders.insert(holder);
}

void ThumbnailImageProvider::withdraw(const QString& id, const void* holder)
{
    QMutexLocker locker(&publishedLock);
    const auto found = published().find(id);
    if (found == published().end())
        return;
    found->holders.remove(holder);
    if (found->holders.isEmpty())
        published().erase(found);
}

void ThumbnailImageProvider::withdrawAllBut(const void* holder, const QSet<QString>& keep)
{
    QMutexLocker locker(&publishedLock);
    // With x and y published and only y in `keep`, x loses this holder and its entry goes unless
    // another holder remains. erase() returns the next position, so the loop must not advance
    // again after it.
    for (auto it = published().begin(); it != published().end();) {
        if (!keep.contains(it.key()))
            it->holders.remove(holder);
        it = it->holders.isEmpty() ? published().erase(it) : std::next(it);
    }
}

bool ThumbnailImageProvider::isPublished(const QString& id)
{
    QMutexLocker locker(&publishedLock);
    return published().contains(id);
}

QUrl ThumbnailImageProvider::sourceFor(const QString& id)
{
    return QUrl(QStringLiteral("image://") + providerId + u'/' + id);
}

void ThumbnailImageProvider::installInto(QQmlEngine* engine)
{
    if (engine && !engine->imageProvider(providerId))
        engine->addImageProvider(providerId, new ThumbnailImageProvider);
}

QImage ThumbnailImageProvider::decode(const QByteArray& data, const QSize& bounds)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (!size.isValid())
        return {};
    // The flag is set for quarter turns either way. Swapping the sides here lets the bounds be
    // compared with the picture as it will be shown: 4000×3000 stored becomes 3000×4000, which
    // fits 200×200 as 150×200 and goes to the reader as 200×150.
    if (reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
        size.transpose();
    if (bounds.isValid() && !bounds.isEmpty() && (size.width() > bounds.width() || size.height() > bounds.height())) {
        QSize scaled = size.scaled(bounds, Qt::KeepAspectRatio);
        // A very long strip can round to nothing: 5000×10 into 100×100 gives 100×0, which becomes
        // 100×1.
        scaled = scaled.expandedTo(QSize(1, 1));
        // The reader scales before it rotates, so it is given the unrotated size.
        if (reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
            scaled.transpose();
        reader.setScaledSize(scaled);
    }
    return reader.read();
}

QQuickImageResponse* ThumbnailImageProvider::requestImageResponse(const QString& id, const QSize& requestedSize)
{
    auto* response = new ThumbnailResponse;
    QByteArray data;
    {
        QMutexLocker locker(&publishedLock);
        // The byte array is shared, so a withdrawal during the decode does not take the data from
        // the job.
        data = published().value(id).data;
    }
    // The pool deletes the job after run(), as a QRunnable does by default.
    auto* job = new DecodeJob(std::move(data), requestedSize);
    QObject::connect(job, &DecodeJob::decoded, response, &ThumbnailResponse::finish, Qt::QueuedConnection);
    QThreadPool::globalInstance()->start(job);
    return response;
}

#include "ThumbnailImageProvider.moc"
