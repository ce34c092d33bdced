/*
 * Stores, reads and removes the photo files that themes name. Each public coroutine hands one free
 * function to a pool with a single thread, passing the folder by value, and returns what that
 * function reports; the functions touch no member of the store. An import checks the stem, then
 * creates the folder, decodes, encodes and writes, and ends with an error text when one of these
 * steps fails. Loading and removing test the name against the stored form before they build a path
 * from it. A store set through install() takes the place of the default one.
 */
#include "appearance/ThemeBackgroundStore.h"

#include "appearance/ThemeStorageService.h"
#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "platform/Logging.h"

#include <QBuffer>
#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QRegularExpression>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

QUOR_LOGGING_CATEGORY(lcBackgrounds, "ThemeBackgroundStore")

namespace {
ThemeBackgroundStore* installedStore = nullptr;

// A UUID in its text form, either case, no braces.
const QString uuidText = QStringLiteral("[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}");

const QRegularExpression& storedNamePattern()
{
    // The UUID may be in either case but the extension only in lower case, so a valid stem
    // followed by ".JPG" does not match.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(uuidText + QStringLiteral("\\.(heic|jpg)")));
    return pattern;
}

const QRegularExpression& uuidPattern()
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(uuidText));
    return pattern;
}

QString createFolder(const QString& directory)
{
    // Empty text stands for success, as in removeImage; storeImage goes on only when it gets that.
    if (AppPaths::ensurePrivateDir(directory))
        return {};
    qCWarning(lcBackgrounds, "cannot create the backgrounds folder");
    return QStringLiteral("Could not create the folder \u201C%1\u201D.").arg(QDir::toNativeSeparators(directory));
}

// The size to decode at: the longer edge brought down to the limit, never enlarged. The size is
// that of the stored pixels, before any orientation turn, which keeps the longer edge the same.
QSize boundedSize(QSize size)
{
    const int longEdge = std::max(size.width(), size.height());
    if (longEdge <= ThemeBackgroundStore::maxLongEdge)
        return size;
    // For 4000 by 3000 the factor is 0.6 and the result 2400 by 1800. The floor of 1 matters for
    // extreme strips: 10000 by 2 gives 0.48 for the short edge, which rounds to 0 and would make
    // an empty size.
    const double factor = double(ThemeBackgroundStore::maxLongEdge) / longEdge;
    return QSize(std::max(1, qRound(size.width() * factor)), std::max(1, qRound(size.height() * factor)));
}

// Decodes upright and already bounded, so a large photo is never held at full size when the
// format can decode scaled (JPEG can).
QImage decodeBounded(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (stored.isValid() && !stored.isEmpty()) {
        // The scaling happens before the orientation turn, so it takes the untransformed size: a
        // 4000 by 3000 photo stored with a quarter turn is decoded at 2400 by 1800 and comes out
        // as 1800 by 2400. A failed read gives a null image, which storeImage reports as
        // invalidImage.
        reader.setScaledSize(boundedSize(stored));
        return reader.read();
    }
    // A format that cannot tell its size up front: decode whole, then scale.
    const QImage image = reader.read();
    if (image.isNull())
        return image;
    const QSize target = boundedSize(image.size());
    return target == image.size() ? image
                                  : image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

std::optional<QByteArray> encode(const QImage& image, const char* format, int quality)
{
    // The writer fills this array through the buffer. On failure the partial bytes are dropped and
    // the empty optional tells storeImage to try the next format or give up.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(image))
        return std::nullopt;
    return bytes;
}

bool canWriteHeic()
{
    // The list of formats is asked for once and the answer kept for the life of the process.
    static const bool available = QImageWriter::supportedImageFormats().contains("heic");
    return available;
}

ThemeBackgroundStore::Imported storeImage(const QString& directory, const QByteArray& data, const QString& stem)
{
    using Imported = ThemeBackgroundStore::Imported;
    if (const QString error = createFolder(directory); !error.isEmpty())
        return Imported{{}, error};
    const QImage image = decodeBounded(data);
    if (image.isNull())
        return Imported{{}, errorText(ThemeBackgroundError::invalidImage)};

    // HEIC when this system has a writer for it; any failure there falls back to JPEG.
    QString extension;
    std::optional<QByteArray> bytes;
    if (canWriteHeic()) {
        bytes = encode(image, "heic", ThemeBackgroundStore::heicQuality);
        extension = QStringLiteral("heic");
    }
    // There are no bytes here when HEIC was not tried or when it failed. The extension is set
    // again together with the format, so a failed HEIC attempt cannot leave its extension on JPEG
    // data.
    if (!bytes) {
        bytes = encode(image, "jpeg", ThemeBackgroundStore::jpegQuality);
        extension = QStringLiteral("jpg");
    }
    if (!bytes)
        return Imported{{}, errorText(ThemeBackgroundError::writeFailed)};

    const QString fileName = stem + QLatin1Char('.') + extension;
    QString error;
    if (!AtomicFile::write(QDir(directory).filePath(fileName), *bytes, &error)) {
        qCWarning(lcBackgrounds, "cannot write a background photo: %s", qPrintable(error));
        return Imported{{}, error};
    }
    return Imported{fileName, {}};
}

ThemeBackgroundStore::Loaded readImage(const QString& directory, const QString& fileName)
{
    using Loaded = ThemeBackgroundStore::Loaded;
    // The name is tested before it is joined to the folder, so a name with a path in it, such as
    // "../x.jpg", ends here as a missing file.
    if (!ThemeBackgroundStore::isStoredFileName(fileName))
        return Loaded{{}, ThemeBackgroundError::missingFile};
    const QString path = QDir(directory).filePath(fileName);
    // A link could point anywhere; only a photo this store wrote is shown.
    const QFileInfo info(path);
    // isFile() follows links and would accept a link to a regular file, hence the separate test
    // for links.
    if (info.isSymLink() || !info.isFile())
        return Loaded{{}, ThemeBackgroundError::missingFile};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return Loaded{{}, ThemeBackgroundError::invalidImage};
    return Loaded{std::move(image), std::nullopt};
}

QString removeImage(const QString& directory, const std::optional<QString>& fileName)
{
    if (!fileName || fileName->isEmpty())
        return {};
    if (!ThemeBackgroundStore::isStoredFileName(*fileName)) {
        qCWarning(lcBackgrounds, "refused to remove a file the store did not name");
        return {};
    }
    const QString path = QDir(directory).filePath(*fileName);
    const QFileInfo info(path);
    // exists() follows links too and is false for one whose target is gone. The second test keeps
    // such a link from being taken for an absent file and left behind.
    if (!info.exists() && !info.isSymLink())
        return {};
    // unlink(): a link is removed itself, never what it points to.
    QFile file(path);
    if (!file.remove()) {
        qCWarning(lcBackgrounds, "cannot remove a background photo: %s", qPrintable(file.errorString()));
        return file.errorString();
    }
    return {};
}
} // namespace

ThemeBackgroundStore::ThemeBackgroundStore(QString directory)
    : m_directory(std::move(directory))
{
    // One thread makes the pool a queue: a removal asked for after an import of the same name
    // cannot overtake it. More threads would break that order.
    m_queue.setMaxThreadCount(1);
}

ThemeBackgroundStore::~ThemeBackgroundStore()
{
    // Waits for the queued calls as well as the running one, so destroying the store can block
    // while photos are still being encoded.
    m_queue.waitForDone();
}

QString ThemeBackgroundStore::defaultDirectory()
{
    return QDir(ThemeStorageService::defaultThemesDirectory()).filePath(QStringLiteral("Backgrounds"));
}

ThemeBackgroundStore* ThemeBackgroundStore::shared()
{
    // The default store is built only if this is reached with none installed, and then lives until
    // the process exits. ThemeManager keeps the pointer it got at construction, so a store
    // installed later does not reach an existing manager.
    if (installedStore)
        return installedStore;
    static ThemeBackgroundStore fallback(defaultDirectory());
    return &fallback;
}

void ThemeBackgroundStore::install(ThemeBackgroundStore* store) { installedStore = store; }

bool ThemeBackgroundStore::isStoredFileName(QStringView name)
{
    // The pattern is anchored at both ends: the whole name must fit, not just a part of it.
    return storedNamePattern().match(name.toString()).hasMatch();
}

QCoro::Task<QString> ThemeBackgroundStore::prepareDirectory()
{
    co_return co_await QtConcurrent::run(&m_queue, createFolder, m_directory);
}

QCoro::Task<ThemeBackgroundStore::Imported> ThemeBackgroundStore::importImageData(QByteArray data,
                                                                                 std::optional<QString> preferredName)
{
    QString stem = preferredName ? preferredName->trimmed() : QString();
    // A missing name and one made only of blanks are treated alike: both get a new UUID. Any other
    // text must be a UUID once trimmed, and is refused before a job is queued or the photo
    // decoded.
    if (stem.isEmpty()) {
        stem = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    } else if (!uuidPattern().match(stem).hasMatch()) {
        // The stem becomes a path inside the folder: nothing but a UUID may be one.
        qCWarning(lcBackgrounds, "refused a preferred name that is not a UUID");
        co_return Imported{{}, errorText(ThemeBackgroundError::writeFailed)};
    }
    // The photo is taken by value and moved into the job, so the caller's own array need not
    // outlive the call.
    co_return co_await QtConcurrent::run(&m_queue, storeImage, m_directory, std::move(data), stem);
}

QCoro::Task<ThemeBackgroundStore::Loaded> ThemeBackgroundStore::loadImage(QString fileName)
{
    co_return co_await QtConcurrent::run(&m_queue, readImage, m_directory, std::move(fileName));
}

QCoro::Task<QString> ThemeBackgroundStore::remove(std::optional<QString> fileName)
{
    co_return co_await QtConcurrent::run(&m_queue, removeImage, m_directory, std::move(fileName));
}
