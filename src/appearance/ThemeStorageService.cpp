/*
 * Moves themes between memory, the theme file and exported documents. Each disk call is a free
 * function that gets copies of its arguments and runs on the service's one-thread pool, while the
 * awaiting coroutine picks up its result. Reading goes through parsing, decoding and normalizing;
 * saving encodes first and then queues the bytes. Failures travel as text, and an empty text means
 * success, so a failing step must never return an empty one.
 */
#include "appearance/ThemeStorageService.h"

#include "appearance/ThemeBackgroundStore.h"
#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "platform/Logging.h"
#include "theme/ThemeExportDocument.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

QUOR_LOGGING_CATEGORY(lcThemeStorage, "ThemeStorage")

namespace {
ThemeStorageService* installedService = nullptr;

QString backgroundsOf(const QString& themes)
{
    return QDir(themes).filePath(QStringLiteral("Backgrounds"));
}

QString folderError(const QString& folder)
{
    return QStringLiteral("Could not create the folder \u201C%1\u201D.").arg(QDir::toNativeSeparators(folder));
}

QString createFolders(const QString& themes)
{
    // The parent comes first, and the loop stops at the first folder that fails, which is the one
    // named in the error.
    for (const QString& folder : {themes, backgroundsOf(themes)}) {
        if (!AppPaths::ensurePrivateDir(folder)) {
            qCWarning(lcThemeStorage, "cannot create a theme folder");
            return folderError(folder);
        }
    }
    return {};
}

// A parsed JSON value, or the parser's complaint.
std::optional<QJsonValue> parseJson(const QByteArray& bytes, QString* error)
{
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = parseError.errorString();
        return std::nullopt;
    }
    // A document that parsed holds an object or an array. The array is passed on too, so that the
    // decoder judges it rather than the parser.
    if (document.isObject())
        return QJsonValue(document.object());
    return QJsonValue(document.array());
}

std::optional<AppTheme> decodeTheme(const QByteArray& bytes, QString* error)
{
    const std::optional<QJsonValue> value = parseJson(bytes, error);
    return value ? AppTheme::fromJson(*value, error) : std::nullopt;
}

// Version 1 at least, and no photo name the background store did not write.
AppTheme normalized(AppTheme theme)
{
    // A version of 0 or -3 becomes 1; a 2 read from the theme file stays 2.
    if (theme.version < 1)
        theme.version = 1;
    ThemeStorageService::dropForeignImageName(theme);
    return theme;
}

ThemeStorageService::Loaded readThemeFile(const QString& themes)
{
    using Loaded = ThemeStorageService::Loaded;
    if (const QString error = createFolders(themes); !error.isEmpty())
        return Loaded{std::nullopt, error, {}};
    const QString path = QDir(themes).filePath(ThemeStorageService::ThemeFileName);
    // A first start ends here with neither theme nor error, which callers can tell from a damaged
    // file by the empty error text. A link whose target is gone also counts as no file.
    if (!QFileInfo::exists(path))
        return Loaded{};

    QString detail;
    std::optional<AppTheme> theme;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        detail = file.errorString();
    else
        theme = decodeTheme(file.readAll(), &detail);
    // Closed before the file is moved aside below, because Windows does not rename a file held
    // open this way.
    file.close();
    if (theme)
        return Loaded{normalized(std::move(*theme)), {}, {}};

    // Left in place, the file would be replaced by the next save (or by the legacy migration on
    // a first start) and whatever the user had in it would be gone.
    const QString kept = AtomicFile::moveAside(path);
    qCWarning(lcThemeStorage, "the theme file could not be read (%s); kept as %s", qPrintable(detail),
              qPrintable(QFileInfo(kept).fileName()));
    QString text = QStringLiteral("The theme file could not be read: %1.").arg(detail);
    if (!kept.isEmpty())
        text += QStringLiteral(" It was kept as \u201C%1\u201D.").arg(QFileInfo(kept).fileName());
    return Loaded{std::nullopt, text, kept};
}

QString writeThemeFile(const QString& themes, const QByteArray& bytes)
{
    if (const QString error = createFolders(themes); !error.isEmpty())
        return error;
    QString error;
    if (!AtomicFile::write(QDir(themes).filePath(ThemeStorageService::ThemeFileName), bytes, &error)) {
        qCWarning(lcThemeStorage, "cannot write the theme file: %s", qPrintable(error));
        // The writer may fail without giving a text; returning that empty text would report the
        // save as successful.
        return error.isEmpty() ? QStringLiteral("Could not save the theme.") : error;
    }
    return {};
}

QString removeTree(const QString& folder)
{
    const QFileInfo info(folder);
    // A link in place of the folder goes alone; what it points to is not ours.
    if (info.isSymLink())
        return QFile::remove(folder) ? QString() : QStringLiteral("Could not remove \u201C%1\u201D.").arg(folder);
    if (info.exists() && !QDir(folder).removeRecursively())
        return QStringLiteral("Could not remove \u201C%1\u201D.").arg(QDir::toNativeSeparators(folder));
    return {};
}

// The theme file goes before the photos. If removing the photos fails, what remains is photos
// without a theme, not a theme naming photos that are gone.
QString resetFiles(const QString& themes, bool deletingBackgrounds)
{
    if (const QString error = createFolders(themes); !error.isEmpty())
        return error;
    QFile file(QDir(themes).filePath(ThemeStorageService::ThemeFileName));
    // exists() follows links and is false for a dangling one, so the link is tested separately.
    // remove() deletes the link itself, not its target.
    if ((file.exists() || QFileInfo(file.fileName()).isSymLink()) && !file.remove())
        return file.errorString();
    if (deletingBackgrounds) {
        const QString backgrounds = backgroundsOf(themes);
        if (const QString error = removeTree(backgrounds); !error.isEmpty())
            return error;
        // The whole folder was removed, so it is created again for the photos stored later.
        if (!AppPaths::ensurePrivateDir(backgrounds))
            return folderError(backgrounds);
    }
    return {};
}
} // namespace

ThemeStorageService::ThemeStorageService(QString themesDirectory)
    : m_directory(std::move(themesDirectory))
{
    // A single thread is what keeps the calls in order: a load queued after a save reads what that
    // save wrote. With more threads they could overlap on the same file.
    m_queue.setMaxThreadCount(1);
}

ThemeStorageService::~ThemeStorageService()
{
    // Calls still waiting in the queue are run as well, so a save requested just before
    // destruction reaches the disk step.
    m_queue.waitForDone();
}

QString ThemeStorageService::defaultThemesDirectory()
{
    const QString support = AppPaths::applicationSupport();
    // A relative path would depend on the working directory, so it is treated like a missing one.
    if (!support.isEmpty() && QDir::isAbsolutePath(support))
        return QDir(support).filePath(QStringLiteral("Themes"));
    // The runtime folder belongs to this user alone (0700), unlike the shared temporary folder
    // where another account could plant the folder first.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)).filePath(QStringLiteral("Themes"));
}

ThemeStorageService* ThemeStorageService::shared()
{
    // Checked on every call, so a service installed later takes over from the fallback. Pointers
    // handed out earlier still refer to the former one.
    if (installedService)
        return installedService;
    static ThemeStorageService fallback(defaultThemesDirectory());
    return &fallback;
}

void ThemeStorageService::install(ThemeStorageService* store) { installedService = store; }

QString ThemeStorageService::themeFilePath() const
{
    return QDir(m_directory).filePath(ThemeFileName);
}

QString ThemeStorageService::backgroundsDirectory() const
{
    return backgroundsOf(m_directory);
}

QCoro::Task<QString> ThemeStorageService::prepare()
{
    // The lambda captures nothing and gets the directory as a copied argument, so the worker never
    // touches this object. Leftovers are cleared only once both folders are there; during a save,
    // its temporary file could be taken for one.
    co_return co_await QtConcurrent::run(&m_queue, [](const QString& themes) {
        const QString error = createFolders(themes);
        if (error.isEmpty()) {
            // Saves killed half-way leave their temporary files; this runs before any save.
            AtomicFile::removeLeftoversOf(QDir(themes).filePath(ThemeStorageService::ThemeFileName));
            AtomicFile::removeLeftovers(backgroundsOf(themes), &ThemeBackgroundStore::isStoredFileName);
        }
        return error;
    }, m_directory);
}

QCoro::Task<ThemeStorageService::Loaded> ThemeStorageService::loadTheme()
{
    co_return co_await QtConcurrent::run(&m_queue, readThemeFile, m_directory);
}

QCoro::Task<QString> ThemeStorageService::saveTheme(AppTheme theme)
{
    // Encoding happens on the calling thread before the work is queued. The worker sees only
    // finished bytes, and later changes to the theme cannot reach this write.
    co_return co_await QtConcurrent::run(&m_queue, writeThemeFile, m_directory, encodeTheme(std::move(theme)));
}

QCoro::Task<QString> ThemeStorageService::resetStorage(bool deletingBackgrounds)
{
    co_return co_await QtConcurrent::run(&m_queue, resetFiles, m_directory, deletingBackgrounds);
}

QByteArray ThemeStorageService::encodeTheme(AppTheme theme)
{
    theme.version = 1;
    // QJsonObject keeps its members sorted by name, so both forms come out with sorted keys.
    return QJsonDocument(theme.toJson()).toJson(QJsonDocument::Compact);
}

QByteArray ThemeStorageService::exportData(const AppTheme& theme, ThemeMode mode)
{
    AppTheme exported = theme;
    // Only the copy can lose its photo name; the caller's theme stays as it was.
    dropForeignImageName(exported);
    const ThemeExportDocument document(exported, mode);
    return QJsonDocument(document.toJson()).toJson(QJsonDocument::Indented);
}

ThemeStorageService::Imported ThemeStorageService::importData(const QByteArray& data)
{
    Imported result;
    QString error;
    const std::optional<QJsonValue> value = parseJson(data, &error);
    if (!value) {
        result.error = QStringLiteral("The theme could not be read: %1.").arg(error);
        return result;
    }
    std::optional<AppTheme> theme;
    // Kept apart from the error of the second attempt, so both are at hand when neither form fits.
    // An object with a broken "theme" member reports this text; an object without that member
    // reports why it is no bare theme.
    QString documentError;
    if (std::optional<ThemeExportDocument> document = ThemeExportDocument::fromJson(*value, &documentError)) {
        theme = std::move(document->theme);
        result.mode = themeModeFromRaw(document->appearanceMode);
    } else {
        theme = AppTheme::fromJson(*value, &error);
        // A file with a "theme" member is an export document: what is wrong with it says more
        // than that it is no bare theme either.
        if (!theme && value->isObject() && value->toObject().contains(u"theme"))
            error = documentError;
    }
    if (!theme) {
        result.error = QStringLiteral("The theme could not be read: %1.").arg(error);
        return result;
    }
    // Photos never travel with a theme: a photo background arrives as a solid one.
    ChatBackgroundConfig& background = theme->background;
    if (background.kind == ChatBackgroundKind::image) {
        background.kind = ChatBackgroundKind::solid;
        background.imageFileName.reset();
    }
    result.theme = normalized(std::move(*theme));
    // Normalizing only raises versions below 1, so an imported version 3 is brought down to 1
    // here.
    result.theme->version = 1;
    return result;
}

void ThemeStorageService::dropForeignImageName(AppTheme& theme)
{
    std::optional<QString>& name = theme.background.imageFileName;
    // Only the name is cleared; the background's kind and the rest of the theme are left alone.
    if (name && !ThemeBackgroundStore::isStoredFileName(*name)) {
        qCWarning(lcThemeStorage, "dropped a background photo name the store did not write");
        name.reset();
    }
}
