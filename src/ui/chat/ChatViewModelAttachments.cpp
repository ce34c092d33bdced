// The chat screen's attachment intake: picked photos and files become pending attachments.
#include "ui/chat/ChatViewModel.h"

#include "engine/AttachmentSecurity.h"
#include "ui/chat/ImageEncoder.h"

#include <QCoro/QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString tooManyText()
{
    return QStringLiteral("Too many attachments (max %1).").arg(AgentEngine::maxAttachments);
}

QString tooLargeInTotalText()
{
    return QStringLiteral("Attachments are too large in total (max 32 MB).");
}

QString fileNameOf(const QUrl& url)
{
    return url.isLocalFile() ? QFileInfo(url.toLocalFile()).fileName() : url.fileName();
}

// Opens the file for reading only when it is a regular file once links are followed. The
// recorded size of anything else says nothing (/dev/zero reports 0 and never ends) and opening a
// named pipe waits for a writer, so those are refused unopened. The open itself does not block
// and is checked again, in case the name was swapped for something else in between.
bool openRegularFile(const QString& path, QFile& file, qint64* size)
{
    QFileInfo info(path);
    if (!info.isFile())
        return false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return false;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    if (size)
        *size = qint64(status.st_size);
    return true;
}

// The type of the name's extension from the MIME globs; the content is never looked at. A name
// without an extension (a leading dot alone makes none) or of no known type is generic data.
QString mimeTypeForFileName(const QString& name)
{
    static const QString generic = QStringLiteral("application/octet-stream");
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || dot == name.size() - 1)
        return generic;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QStringLiteral("file.") + name.mid(dot + 1),
                                                           QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return generic;
    return type.name();
}

// QImageReader's limit is one value for the whole process; it is raised once (never lowered)
// before the first photo is decoded.
void admitLargePhotos()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (QImageReader::allocationLimit() < ChatViewModel::photoDecodeLimitMB)
            QImageReader::setAllocationLimit(ChatViewModel::photoDecodeLimitMB);
    });
}

} // namespace

// ---- Photos ----

void ChatViewModel::setPhotoItems(const QList<QUrl>& items)
{
    const QList<QUrl> kept = items.mid(0, maxPhotosPerSelection);
    if (kept == m_photoItems)
        return;
    m_photoItems = kept;
    emit photoItemsChanged();
    if (!kept.isEmpty())
        loadPhotos(kept);
}

QCoro::Task<> ChatViewModel::loadPhotos(QList<QUrl> items)
{
    if (items.isEmpty())
        co_return;
    QPointer<ChatViewModel> self(this);
    const PhotoLoader loader = m_photoLoader;
    QList<Attachment> collected;
    qint64 collectedBytes = 0;
    for (int i = 0; i < items.size(); ++i) {
        const int n = i + 1;
        if (m_attachments.count() + collected.size() >= AgentEngine::maxAttachments) {
            reportAttachmentError(tooManyText());
            break;
        }
        const PickedPhoto photo = co_await QtConcurrent::run(QThreadPool::globalInstance(), loader, items[i], n);
        if (!self)
            co_return;
        if (!photo.delivered)
            continue;
        if (!photo.attachment) {
            reportAttachmentError(QStringLiteral("Could not process photo %1.").arg(n));
            continue;
        }
        const qint64 bytes = photo.attachment->data.size();
        if (bytes > AgentEngine::maxAttachmentBytes) {
            reportAttachmentError(QStringLiteral("Photo %1 is too large (max 12 MB).").arg(n));
            continue;
        }
        if (pendingBytes() + collectedBytes + bytes > AgentEngine::maxTotalAttachmentBytes) {
            reportAttachmentError(tooLargeInTotalText());
            break;
        }
        collected.append(*photo.attachment);
        collectedBytes += bytes;
    }
    m_attachments.append(collected);
    setPhotoItems({});
}

ChatViewModel::PickedPhoto ChatViewModel::loadPickedPhoto(const QUrl& url, int index)
{
    QFile file;
    if (!url.isLocalFile() || !openRegularFile(url.toLocalFile(), file, nullptr))
        return {};
    return {true, normalizedPhotoAttachment(&file, index)};
}

std::optional<Attachment> ChatViewModel::normalizedPhotoAttachment(QIODevice* device, int index)
{
    admitLargePhotos();
    QImageReader reader(device);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true); // the stored orientation applied
    const QSize stored = reader.size();
    if (stored.isValid()) {
        // A small file may declare a picture far larger than memory: one that would not fit the
        // decoding limit at full size is refused before any pixel is decoded.
        const qint64 fullBytes = qint64(stored.width()) * stored.height() * 4;
        if (fullBytes > qint64(photoDecodeLimitMB) * 1024 * 1024)
            return std::nullopt;
        // The scaled size applies before the orientation, so it is taken from the stored size;
        // readers that can, decode at a reduced scale.
        if (std::max(stored.width(), stored.height()) > maxPhotoSide)
            reader.setScaledSize(stored.scaled(maxPhotoSide, maxPhotoSide, Qt::KeepAspectRatio));
    }
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    if (std::max(image.width(), image.height()) > maxPhotoSide)
        image = image.scaled(maxPhotoSide, maxPhotoSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);

    if (image.hasAlphaChannel()) {
        if (std::optional<QByteArray> png = ImageEncoder::encode(image, ImageEncoder::Format::PNG))
            return Attachment{QUuid::createUuid(), QStringLiteral("photo-%1.png").arg(index), QStringLiteral("image/png"),
                              std::move(*png)};
    }
    std::optional<QByteArray> jpeg = ImageEncoder::encode(image, ImageEncoder::Format::JPEG, photoJPEGQuality);
    if (!jpeg)
        return std::nullopt;
    return Attachment{QUuid::createUuid(), QStringLiteral("photo-%1.jpg").arg(index), QStringLiteral("image/jpeg"),
                      std::move(*jpeg)};
}

// ---- Files ----

void ChatViewModel::handleFileImport(const QList<QUrl>& urls)
{
    loadFiles(urls);
}

void ChatViewModel::handleFileImportFailure(const QString& description)
{
    reportAttachmentError(description);
}

QCoro::Task<> ChatViewModel::loadFiles(QList<QUrl> urls)
{
    if (urls.isEmpty())
        co_return;
    QPointer<ChatViewModel> self(this);
    const FileReader reader = m_fileReader;
    for (const QUrl& url : urls) {
        if (m_attachments.count() >= AgentEngine::maxAttachments) {
            reportAttachmentError(tooManyText());
            co_return;
        }
        const ImportResult result = co_await QtConcurrent::run(QThreadPool::globalInstance(), reader, url);
        if (!self)
            co_return;
        if (const auto* failure = std::get_if<AttachmentImportFailure>(&result)) {
            reportAttachmentError(failure->message);
            continue;
        }
        const Attachment& attachment = std::get<Attachment>(result);
        if (pendingBytes() + attachment.data.size() > AgentEngine::maxTotalAttachmentBytes) {
            reportAttachmentError(tooLargeInTotalText());
            co_return;
        }
        m_attachments.append(attachment);
    }
}

ChatViewModel::ImportResult ChatViewModel::readImportedAttachment(const QUrl& url)
{
    const QString name = fileNameOf(url);
    const AttachmentImportFailure unreadable{QStringLiteral("Could not read %1.").arg(name)};
    QFile file;
    qint64 recordedSize = 0;
    if (!url.isLocalFile() || !openRegularFile(url.toLocalFile(), file, &recordedSize))
        return unreadable;
    return importedAttachment(name, file, recordedSize);
}

ChatViewModel::ImportResult ChatViewModel::importedAttachment(const QString& name, QIODevice& source,
                                                              std::optional<qint64> recordedSize)
{
    const AttachmentImportFailure tooLarge{QStringLiteral("%1 is too large (max 12 MB).").arg(name)};
    if (recordedSize && *recordedSize > AgentEngine::maxAttachmentBytes)
        return tooLarge;

    // The recorded size may be wrong (files under /proc say 0, a file may grow meanwhile), so the
    // read stops one byte past the limit whatever it said.
    constexpr qint64 chunk = 1024 * 1024;
    const qint64 cap = AgentEngine::maxAttachmentBytes + 1;
    QByteArray data;
    while (data.size() < cap) {
        const QByteArray part = source.read(std::min(chunk, cap - data.size()));
        if (part.isEmpty())
            break;
        data.append(part);
    }
    if (auto* file = qobject_cast<QFileDevice*>(&source); file && file->error() != QFileDevice::NoError)
        return AttachmentImportFailure{QStringLiteral("Could not read %1.").arg(name)};
    if (data.size() > AgentEngine::maxAttachmentBytes)
        return tooLarge;

    const QString mimeType = mimeTypeForFileName(name);
    if (!AttachmentSecurity::isAllowedMIME(mimeType, name))
        return AttachmentImportFailure{QStringLiteral("File type not allowed: %1").arg(name)};
    return Attachment{QUuid::createUuid(), name, mimeType, std::move(data)};
}

// ---- Shared ----

qint64 ChatViewModel::pendingBytes() const
{
    qint64 total = 0;
    for (const Attachment& attachment : m_attachments.attachments())
        total += attachment.data.size();
    return total;
}

void ChatViewModel::reportAttachmentError(const QString& text)
{
    if (m_engine)
        m_engine->setLastError(text);
}
